// "Encounter", the boss's entrance: F minor, 132 BPM, 24 bars. A string ostinato over a pedal and
// low brass, then the brass theme over a Neapolitan turn, then a choir-lit climax that falls back.
#include "Compositions.h"

namespace {

// Writes the piece into one Score as three eight-bar sections, Rising, Theme and Climax, at bars
// 0, 8 and 16. The sections share a string ostinato, a bass and the Pulse drums, and add further
// voices on the channels below. Pulse covers the first seven bars of a section and Fill the
// eighth. ComposeEncounter assigns the instruments and the choir's starting level before it adds
// the sections.
constexpr int kBrass = 0, kOstinato = 1, kPad = 2, kBass = 3, kTrombone = 5, kChoir = 6, kTimpani = 8,
              kDrums = Score::kDrumChannel;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kCrash = 49, kLowTom = 41, kMidTom = 45,
              kHighTom = 48;

// Bars count from 0 and last four beats, so bar 16 starts at beat 64.
double Bar(int bar) {
    return 4.0 * bar;
}

// Taiko-like toms under everything: the tension is in the drums before any melody arrives.
void Pulse(Score& score, int bar, int bars, bool backbeat, int velocity) {
    for (int i = 0; i < bars; ++i) {
        const double at = Bar(bar + i);
        // Sixteen steps of a quarter beat make one bar; the kick on steps 0, 3 and 6 cuts across
        // the beat before step 10 and step 13 repeat that push.
        score.Drum(at, kKick, "x..x..x...x..x..", 0.25, velocity);
        score.Drum(at, kLowTom, "x.....x.....x...", 0.25, velocity - 10);
        // Kept 45 below the kick, so Rising's 85 leaves the hat at 40.
        score.Drum(at, kClosedHat, "x.xxx.xxx.xxx.xx", 0.25, velocity - 45);
        // Rising passes false, which holds the snare groove back until Theme.
        if (backbeat) score.Drum(at, kSnare, "....x.......x...", 0.25, velocity);
    }
}

// The kick drops out after step 6, then pairs of strokes step down from the high tom to the low
// one, and two snare strokes lead into the next section.
void Fill(Score& score, int bar, int velocity) {
    const double at = Bar(bar);
    score.Drum(at, kKick, "x..x..x.........", 0.25, velocity);
    score.Drum(at, kHighTom, "........xx......", 0.25, velocity);
    score.Drum(at, kMidTom, "..........xx....", 0.25, velocity);
    score.Drum(at, kLowTom, "............xx..", 0.25, velocity);
    score.Drum(at, kSnare, "..............XX", 0.25, velocity);
}

void Rising(Score& score, int bar) {
    const Progression chords{"Fm Fm Db Db | Bbm Bbm C C", 4};
    VoiceLeader strings(53, 72, 3), pad(53, 72, 4);
    score.Arpeggio(kOstinato, Bar(bar), chords, strings, "0010001000100012", 0.25, 78);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, 60);
    score.Swell(kPad, Bar(bar), Bar(bar + 8), 50, 110);
    score.Bass(kBass, Bar(bar), chords, "R8R8R8R8", 0.5, 92, 29);
    score.Line(kTrombone, Bar(bar),
               "F3:3 r:1 | F3:.5 G3 Ab3:3 | Db3:3 r:1 | Db3:.5 Eb3 F3:3 |"
               "Bb2:3 r:1 | Bb2:.5 C3 Db3:3 | C3:4 | E3:2 G3",
               92);
    // Lengths carry over from note to note: eight notes of .25 and one of 2 fill the seventh bar,
    // and the last bar needs its own :4 to return to whole-bar notes.
    score.Line(kTimpani, Bar(bar),
               "F2:4 | F2 | Db2 | Db2 | Bb1 | Bb1 | C2:.25 C2 C2 C2 C2 C2 C2 C2 C2:2 | C2:4", 95, 0, 0.9);
    Pulse(score, bar, 7, false, 85);
    Fill(score, bar + 7, 100);
}

void Theme(Score& score, int bar) {
    // Gb in the seventh bar is the flat second degree of F minor; it leads to C, the dominant.
    const Progression chords{"Fm Db Bbm C | Fm Db Gb C", 4};
    VoiceLeader strings(53, 72, 3), pad(53, 72, 4), trombones(43, 60, 3);
    score.Arpeggio(kOstinato, Bar(bar), chords, strings, "0010001000100012", 0.25, 82);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, 70);
    score.Control(kPad, Bar(bar), 11, 100);
    // Strikes on steps 0, 6 and 8, which are beats 0, 1.5 and 2 of the bar.
    score.Chords(kTrombone, Bar(bar), chords, trombones, "x-----x-x-------", 0.25, 88);
    score.Bass(kBass, Bar(bar), chords, "RRRRRRR8", 0.5, 96, 29);
    score.Line(kBrass, Bar(bar),
               "C5:1.5 Ab4:.5 F4:2 | Ab4:1 Bb4 C5 Db5 | F5:3! Db5:1 | E5:2 C5 |"
               "C5:1.5 Ab4:.5 F4:1 G4 | Ab4:1 Bb4 C5 F5 | Gb5:2! F5:1 Db5 | E5:4",
               100);
    score.Drum(Bar(bar), kCrash, "X", 1, 110);
    Pulse(score, bar, 7, true, 95);
    Fill(score, bar + 7, 110);
}

void Climax(Score& score, int bar) {
    const Progression chords{"Db Eb Fm Fm | Db Eb C C", 4};
    VoiceLeader strings(56, 75, 3), choir(55, 74, 4), trombones(43, 60, 3);
    score.Arpeggio(kOstinato, Bar(bar), chords, strings, "0120012001200123", 0.25, 86);
    score.Chords(kChoir, Bar(bar), chords, choir, "x", 4, 90);
    score.Chords(kTrombone, Bar(bar), chords, trombones, "x--x--x-x-------", 0.25, 95);
    score.Bass(kBass, Bar(bar), chords, "RRRRRRR8", 0.5, 100, 29);
    score.Line(kBrass, Bar(bar),
               "F5:2 Ab5 | G5 Bb5 | C6:3! Ab5:1 | F5:4 | F5:2 Ab5 | Bb5 G5 | E5 G5 | C6:3! r:1", 106);
    score.Line(kTimpani, Bar(bar), "Db2:2 Db2 | Eb2 Eb2 | F2:4 | F2 | Db2:2 Db2 | Eb2 Eb2 | C2:4 | C2", 100,
               0, 0.9);
    // The climax fades back so the loop starts over from the quiet ostinato.
    score.Swell(kChoir, Bar(bar + 4), Bar(bar + 8), 110, 70);
    score.Drum(Bar(bar), kCrash, "X", 1, 115);
    Pulse(score, bar, 7, true, 100);
    Fill(score, bar + 7, 105);
}

} // namespace

Score ComposeEncounter() {
    // Three sections of eight bars make the 24 bars, or 96 beats, given here.
    Score score("Encounter", 132, Bar(24), true);
    score.Instrument(kBrass, 61, 100, 70, 60);
    score.Instrument(kOstinato, 48, 96, 40, 60);
    score.Instrument(kPad, 50, 80, 88, 80);
    score.Instrument(kBass, 39, 100, 64, 20);
    score.Instrument(kTrombone, 57, 96, 56, 60);
    score.Instrument(kChoir, 52, 90, 80, 90);
    score.Instrument(kTimpani, 47, 105, 64, 60);
    score.Instrument(kDrums, 16, 105, 64, 40);
    // Set at beat 0, well before Climax brings the choir in at beat 64.
    score.Control(kChoir, 0, 11, 110);
    Rising(score, 0);
    Theme(score, 8);
    Climax(score, 16);
    return score;
}
