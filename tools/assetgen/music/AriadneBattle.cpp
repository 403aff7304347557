// "Ariadne Battle", the rescue and the final fight: Bb major, 152 BPM, 32 bars. A brass fanfare,
// the heroic theme over galloping strings, a minor-key turn, and a climax on Gb - Ab - Bb.
#include "Compositions.h"

namespace {

// Composes the piece from four eight-bar sections laid end to end, at bars 0, 8, 16 and 24. Each
// section names its chords, has Backing lay strings, pad, synth, bass and drums under them, and
// adds its own melody and accents on top. Backing always fills eight bars, so a section's chords
// and lines must cover eight as well. Positions are counted in beats, four to a bar.
constexpr int kTrumpet = 0, kStrings = 1, kPad = 2, kBass = 3, kSynth = 4, kBrass = 5, kHorn = 6,
              kTimpani = 8, kDrums = Score::kDrumChannel;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kLowTom = 45,
              kMidTom = 47, kHighTom = 50;

// Bars count from 0, so bar 8 starts at beat 32.
double Bar(int bar) {
    return 4.0 * bar;
}

// Each pattern has 16 steps of a quarter beat, one full bar, so a changed pattern should keep that
// length. The snare's steps 4 and 12 are beats 2 and 4.
void March(Score& score, int bar, int bars, int velocity) {
    for (int i = 0; i < bars; ++i) {
        const double at = Bar(bar + i);
        score.Drum(at, kKick, "x.....x.x.....x.", 0.25, velocity);
        score.Drum(at, kSnare, "....x.......x..o", 0.25, velocity);
        score.Drum(at, kClosedHat, "x.xxx.xxx.xxx.xx", 0.25, velocity - 35);
        score.Drum(at, kOpenHat, "..............x.", 0.25, velocity - 40);
    }
}

// One bar that closes a section: the snare runs through steps 10 to 13, then the toms take the
// last two steps, just before the crash that opens any following section.
void Fill(Score& score, int bar, int velocity) {
    const double at = Bar(bar);
    score.Drum(at, kKick, "x.....x.x.......", 0.25, velocity);
    score.Drum(at, kSnare, "....x.....xxXX..", 0.25, velocity);
    score.Drum(at, kHighTom, "..............x.", 0.25, velocity);
    score.Drum(at, kMidTom, "...............x", 0.25, velocity);
    score.Drum(at, kLowTom, "...............X", 0.25, velocity);
}

// `velocity` is the strings' level and the other parts are set from it: 85 gives pad 70, synth 50,
// bass 93 and crash 105. The loudest call, 96, brings crash and fill to 116, still under MIDI's
// limit of 127.
void Backing(Score& score, int bar, Progression chords, int velocity) {
    VoiceLeader strings(55, 74, 3), pad(53, 72, 4), synth(65, 84, 3);
    // The gallop: an eighth and two sixteenths, the rhythm of a charge.
    score.Arpeggio(kStrings, Bar(bar), chords, strings, "0-120-120-120-12", 0.25, velocity);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, velocity - 15);
    score.Arpeggio(kSynth, Bar(bar), chords, synth, "0213", 0.25, velocity - 35);
    score.Bass(kBass, Bar(bar), chords, "R-RRR-RR", 0.5, velocity + 8, 34);
    score.Drum(Bar(bar), kCrash, "X", 1, velocity + 20);
    // Seven bars of March and one of Fill make up the eight; changing one count means changing the
    // other.
    March(score, bar, 7, velocity + 10);
    Fill(score, bar + 7, velocity + 20);
}

void Fanfare(Score& score, int bar) {
    const Progression chords{"Bb F/A Gm Eb | Bb F Eb F", 4};
    VoiceLeader brass(53, 70, 3);
    Backing(score, bar, chords, 85);
    // A note without a length takes the one before it, and each bar must add up to 4 beats: .5 +
    // .25 + .25 + 1 + 1 + 1 in the first.
    score.Line(kBrass, Bar(bar),
               "F4:.5 F4:.25 F4 Bb4:1 D5 F5 | F5:.5 Eb5 D5:1 C5:2 | D5:.5 D5:.25 D5 G5:1 Bb5:2 |"
               "Bb5:.5 G5 Eb5:1 Bb4:2 | F5:.5 F5:.25 F5 Bb5:3 | A5:2 F5 | G5:1 Bb5 Eb6:2 | C6:2 A5:1 F5",
               100, -12);
    score.Chords(kHorn, Bar(bar), chords, brass, "X-.x..x.x-------", 0.25, 92);
    score.Line(kTimpani, Bar(bar),
               "Bb1:1 r:3 | F1:1 r:3 | G1:1 r:3 | Eb2:1 r:3 | Bb1:1 r:3 | F1:1 r:3 |"
               "Eb2:.25 Eb2 Eb2 Eb2 Eb2:3 | F1:.25 F1 F1 F1 F1 F1 F1 F1 F1:2",
               100, 12, 0.9);
}

void Theme(Score& score, int bar) {
    const Progression chords{"Bb F/A Gm Eb | Cm7 F Bb Bb", 4};
    Backing(score, bar, chords, 90);
    // The last bar rests for two beats, then climbs F, G, A to the Bb5 that opens MinorTurn.
    const char* melody = "D5:1.5 C5:.5 Bb4:1 F5 | C5:3 A4:1 | Bb4:1.5 C5:.5 D5:1 G5 | G5:2 F5:1 Eb5 |"
                         "Eb5:1.5 D5:.5 C5:1 G5 | F5:1.5 Eb5:.5 D5:1 C5 | D5:4 | r:2 F5:.5 G5 A5:1";
    // Trumpet and horn read the same string, so an edit to the tune reaches both.
    score.Line(kTrumpet, Bar(bar), melody, 100);
    score.Line(kHorn, Bar(bar), melody, 84, -12);
}

void MinorTurn(Score& score, int bar) {
    const Progression chords{"Gm Eb Bb F | Gm Eb F F", 4};
    Backing(score, bar, chords, 92);
    const char* melody = "Bb5:2 A5:1 G5 | G5:2 F5:1 Eb5 | F5:1.5 D5:.5 Bb4:2 | C5:2 F5 |"
                         "Bb5:2 A5:1 G5 | G5:1 Bb5 Eb6:2 | D6:2 C6 | A5:2! C6";
    score.Line(kTrumpet, Bar(bar), melody, 102);
    // The melody shares the strings' channel with the gallop from Backing, so both play with the
    // same instrument settings.
    score.Line(kStrings, Bar(bar), melody, 80, -12);
}

void Climax(Score& score, int bar) {
    // Gb and Ab are borrowed from Bb minor and rise by whole steps to Bb. The closing F is the
    // dominant, which leads back to the Bb chord that opens Fanfare.
    const Progression chords{"Gb Ab Bb Bb | Gb Ab Bb F", 4};
    VoiceLeader brass(53, 70, 3);
    Backing(score, bar, chords, 96);
    const char* melody =
        "Db6:2 Bb5 | C6 Eb6 | D6:4! | D6:1 C6 Bb5 F5 | Gb5:1 Bb5 Db6:2 | Eb6:1 C6 Ab5:2 | Bb5:4! |"
        "A5:2 C6:1 r:1";
    score.Line(kTrumpet, Bar(bar), melody, 106);
    score.Line(kHorn, Bar(bar), melody, 92, -12);
    // The roles from Fanfare are swapped: there the brass has the tune and the horn the chords.
    score.Chords(kBrass, Bar(bar), chords, brass, "X--x--x-x-x-X---", 0.25, 96);
    score.Line(kTimpani, Bar(bar),
               "Gb1:1 Gb1 Gb1 Gb1 | Ab1 Ab1 Ab1 Ab1 | Bb1:4 | Bb1 | Gb1:1 Gb1 Gb1 Gb1 |"
               "Ab1 Ab1 Ab1 Ab1 | Bb1:4 | F1:.25 F1 F1 F1 F1 F1 F1 F1 F1:2",
               100, 12, 0.9);
}

} // namespace

Score ComposeAriadneBattle() {
    // The length is the end of Climax, 24 + 8 = 32 bars or 128 beats, about 50 seconds at this
    // tempo. Adding or removing a section means changing it too.
    Score score("Ariadne Battle", 152, Bar(32), true);
    score.Instrument(kTrumpet, 56, 100, 60, 60);
    score.Instrument(kStrings, 48, 96, 44, 60);
    score.Instrument(kPad, 49, 78, 84, 80);
    score.Instrument(kBass, 38, 100, 64, 15);
    score.Instrument(kSynth, 81, 58, 88, 50, 40);
    score.Instrument(kBrass, 61, 96, 72, 60);
    score.Instrument(kHorn, 60, 92, 52, 70);
    score.Instrument(kTimpani, 47, 105, 64, 60);
    score.Instrument(kDrums, 16, 105, 64, 40);
    Fanfare(score, 0);
    Theme(score, 8);
    MinorTurn(score, 16);
    Climax(score, 24);
    return score;
}
