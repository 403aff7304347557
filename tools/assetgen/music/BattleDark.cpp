// "Battle (dark)", the boss's dark phase: C# minor, 168 BPM, 32 bars. A chugging guitar riff on
// i and the flat II, a gritty lead over it, a wider middle section and a half-time breakdown.
#include "Compositions.h"

namespace {

// Writes the piece into one Score as four eight-bar sections starting at bars 0, 8, 16 and 24. A
// section function receives its first bar, converts bar numbers to beats with Bar, and adds its
// parts on the fixed channels below. Drum grooves run for seven bars and a separate pattern takes
// the eighth, so the two do not overlap. ComposeBattleDark sets up the instruments before it adds
// the sections.
constexpr int kLead = 0, kGuitar = 1, kBass = 3, kStrings = 4, kChoir = 6, kTimpani = 8,
              kDrums = Score::kDrumChannel;
constexpr int kKick = 36, kSnare = 40, kClosedHat = 42, kCrash = 49, kChina = 52, kLowTom = 41, kMidTom = 45,
              kHighTom = 48;

// Bars count from 0 and last four beats, so bar 8 starts at beat 32.
double Bar(int bar) {
    return 4.0 * bar;
}

// Eight symbols of four beats make 32 beats, the eight bars that Opening and Theme both span.
constexpr Progression kRiffChords{"C#m C#m D D | C#m C#m A G#", 4};

// Power chords struck as root and fifth, in root position as a guitarist plays them.
void Riff(Score& score, int bar, Progression chords, const char* rootRhythm, const char* fifthRhythm,
          int velocity) {
    // Both rhythms must strike on the same steps, or root and fifth would sound apart.
    score.Bass(kGuitar, Bar(bar), chords, rootRhythm, 0.5, velocity, 40);
    score.Bass(kGuitar, Bar(bar), chords, fifthRhythm, 0.5, velocity - 8, 40);
}

// Sixteen steps of a quarter beat fill one bar, so the snare on steps 4 and 12 lands on the second
// and fourth beats. The hat is 30 softer than the velocity passed in: 70 when Opening asks for
// 100.
void Drive(Score& score, int bar, int bars, int velocity) {
    for (int i = 0; i < bars; ++i) {
        const double at = Bar(bar + i);
        score.Drum(at, kKick, "x.x...x.x.x...x.", 0.25, velocity);
        score.Drum(at, kSnare, "....x.......x...", 0.25, velocity);
        score.Drum(at, kClosedHat, "x.x.x.x.x.x.x.x.", 0.25, velocity - 30);
    }
}

void HalfTime(Score& score, int bar, int bars, int velocity) {
    for (int i = 0; i < bars; ++i) {
        const double at = Bar(bar + i);
        score.Drum(at, kKick, "x.....x...x.....", 0.25, velocity);
        // The single snare at step 8, the third beat, halves the felt tempo while the beats per
        // minute stay the same.
        score.Drum(at, kSnare, "........x.......", 0.25, velocity);
        score.Drum(at, kChina, "x.......x.......", 0.25, velocity - 30);
    }
}

// The kick stops after step 6; from step 8 a snare run hands over to the high, middle and low
// toms, one drum at a time.
void Fill(Score& score, int bar, int velocity) {
    const double at = Bar(bar);
    score.Drum(at, kKick, "x.x...x.........", 0.25, velocity);
    score.Drum(at, kSnare, "....x...xxxx....", 0.25, velocity);
    score.Drum(at, kHighTom, "............x...", 0.25, velocity);
    score.Drum(at, kMidTom, ".............x..", 0.25, velocity);
    score.Drum(at, kLowTom, "..............xx", 0.25, velocity);
}

void Opening(Score& score, int bar) {
    VoiceLeader choir(56, 75, 3);
    Riff(score, bar, kRiffChords, "RRR.RR.R", "555.55.5", 96);
    score.Chords(kChoir, Bar(bar), kRiffChords, choir, "x", 4, 80);
    score.Swell(kChoir, Bar(bar), Bar(bar + 8), 60, 110);
    score.Bass(kBass, Bar(bar), kRiffChords, "RRR.RR.R", 0.5, 98, 37);
    score.Drum(Bar(bar), kCrash, "X", 1, 110);
    Drive(score, bar, 7, 100);
    Fill(score, bar + 7, 110);
}

void Theme(Score& score, int bar) {
    VoiceLeader strings(52, 71, 3);
    Riff(score, bar, kRiffChords, "RRR.RR.R", "555.55.5", 92);
    score.Chords(kStrings, Bar(bar), kRiffChords, strings, "x", 4, 70);
    score.Bass(kBass, Bar(bar), kRiffChords, "RRRRRRRR", 0.5, 98, 37);
    // A note without a length takes the previous one's: .5 + .5 + 1 + 2 in the second bar gives
    // the four beats that keep the melody aligned with the chords.
    score.Line(kLead, Bar(bar),
               "G#4:1.5 C#5:.5 E5:2 | D#5:.5 E5 D#5:1 C#5:2 | D5:1.5 F#5:.5 A5:2 | A5:1 F#5 E5 D5 |"
               "C#5:1.5 E5:.5 G#5:2 | B5:.5 A5 G#5:1 E5:2 | A5:2 E5 | D#5:2! B#4",
               100);
    score.Drum(Bar(bar), kCrash, "X", 1, 110);
    Drive(score, bar, 7, 102);
    Fill(score, bar + 7, 112);
}

void Middle(Score& score, int bar) {
    const Progression chords{"A B G#m C#m | A B G# G#", 4};
    VoiceLeader strings(52, 71, 3), choir(56, 75, 4);
    Riff(score, bar, chords, "R-RRR-RR", "5-555-55", 92);
    score.Chords(kChoir, Bar(bar), chords, choir, "x", 4, 95);
    score.Control(kChoir, Bar(bar), 11, 110);
    score.Arpeggio(kStrings, Bar(bar), chords, strings, "01210121", 0.5, 75);
    score.Bass(kBass, Bar(bar), chords, "RRRRRRR8", 0.5, 100, 37);
    score.Line(kLead, Bar(bar),
               "E5:1 A5 C#6:2 | B5:1 A5 F#5:2 | G#5:1.5 F#5:.5 D#5:2 | E5:4 |"
               "C#5:1 E5 A5:2 | D#6:1 C#6 B5:2 | B#5:2 D#6 | G#5:3! r:1",
               104);
    score.Drum(Bar(bar), kCrash, "X", 1, 115);
    Drive(score, bar, 7, 104);
    Fill(score, bar + 7, 115);
}

void Breakdown(Score& score, int bar) {
    // Ends on G#, the dominant of C# minor, which pulls back to the chord that opens the piece.
    const Progression chords{"C#m D C#m D | F#m D G# G#", 4};
    VoiceLeader strings(49, 68, 3), choir(56, 75, 4);
    score.Bass(kGuitar, Bar(bar), chords, "R-------", 0.5, 90, 40);
    score.Bass(kGuitar, Bar(bar), chords, "5-------", 0.5, 82, 40);
    score.Chords(kChoir, Bar(bar), chords, choir, "x", 4, 90);
    score.Swell(kChoir, Bar(bar), Bar(bar + 8), 100, 70);
    score.Arpeggio(kStrings, Bar(bar), chords, strings, "0120012001200120", 0.25, 72);
    score.Bass(kBass, Bar(bar), chords, "R--R--R-", 0.5, 100, 37);
    score.Line(kTimpani, Bar(bar),
               "C#2:2 C#2 | D2 D2 | C#2 C#2 | D2 D2 | F#2 F#2 | D2 D2 |"
               "G#1:.25 G#1 G#1 G#1 G#1 G#1 G#1 G#1 G#1:2 | G#1:.25 G#1 G#1 G#1 G#1 G#1 G#1 G#1 G#1:2",
               100, 0, 0.9);
    HalfTime(score, bar, 7, 100);
    // Takes the place of HalfTime's groove in the eighth bar: strokes every half beat for two
    // beats, then every quarter beat.
    score.Drum(Bar(bar + 7), kSnare, "1.2.3.4.5678999X", 0.25, 110);
    score.Drum(Bar(bar + 7), kKick, "x...x...x...x...", 0.25, 100);
}

} // namespace

Score ComposeBattleDark() {
    // The length has to match the sections below: 4 x 8 bars, or 128 beats.
    Score score("Battle (dark)", 168, Bar(32), true);
    score.Instrument(kLead, 87, 92, 64, 50, 30);
    score.Instrument(kGuitar, 30, 82, 44, 40);
    score.Instrument(kBass, 38, 100, 64, 15);
    score.Instrument(kStrings, 48, 90, 84, 70);
    score.Instrument(kChoir, 52, 92, 64, 90);
    score.Instrument(kTimpani, 47, 105, 64, 60);
    score.Instrument(kDrums, 16, 108, 64, 35);
    Opening(score, 0);
    Theme(score, 8);
    Middle(score, 16);
    Breakdown(score, 24);
    return score;
}
