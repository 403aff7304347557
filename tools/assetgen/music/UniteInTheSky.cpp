// "Unite in the Sky", the main theme: D major, 140 BPM, 72 bars. Intro, A (the hook), B (in the
// relative minor, building), a bridge that lands through Bb and C, A' with full brass, and an
// outro that cools down into the intro again.
#include "Compositions.h"

namespace {

// Builds the theme by writing each section into one shared Score at absolute bar numbers. Every
// section lays down its own harmony, melody and drums and makes fresh VoiceLeaders, so voicings do
// not carry over from one section to the next. Expression levels do carry over, since a controller
// keeps its value until the next event, which is why the order of the section calls matters. Bars
// count from zero.
constexpr int kLead = 0, kStrings = 1, kPad = 2, kBass = 3, kArp = 4, kBrass = 5, kHorn = 6, kHarp = 7,
              kTimpani = 8, kDrums = Score::kDrumChannel;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51, kLowTom = 45,
              kMidTom = 47, kHighTom = 50;

double Bar(int bar) {
    return 4.0 * bar;
}

// The hook, in eight-bar halves: the second half climbs higher and resolves on the high D.
constexpr const char* kHookOpening = "D5:.75 E5 F#5:.5 A5:2 | G5:.5 F#5 E5:1 C#5:2 | D5:.75 E5 F#5:.5 B5:2 |"
                                     "A5:.5 G5 F#5:1 E5 D5";
// Four bars, like the opening, so the phrases can be chained in any order.
constexpr const char* kHookAnswer = "F#5:1.5 E5:.5 D5:1 A4 | E5:1.5 F#5:.5 E5:1 C#5 | D5:1 B4 G5 F#5:.5 E5 |"
                                    "E5:3! r:1";
// The bar lines show three groups, but the notes fill four bars: the last group is 1 + 1 + 5 + 1
// beats.
constexpr const char* kHookClimb = "G5:.75 F#5 E5:.5 B5:2 | A5:.5 G5 F#5 E5 C#5:1 E5 | F#5:1 A5 D6:5! r:1";

void HookSection(Score& score, int bar, int velocity) {
    const double start = Bar(bar);
    for (int channel : {kLead, kStrings}) {
        const int v = channel == kLead ? velocity : velocity - 10;
        // Each Line returns the beat it stopped on, which starts the next phrase. Four phrases of
        // 16 beats make the 16 bars SectionA counts on.
        double at = score.Line(channel, start, kHookOpening, v);
        at = score.Line(channel, at, kHookAnswer, v);
        at = score.Line(channel, at, kHookOpening, v);
        score.Line(channel, at, kHookClimb, v + 6);
    }
}

// The driving beat: kick on one, the and of two and three, snare on the backbeat.
void Beat(Score& score, int bar, int bars, int velocity) {
    for (int i = 0; i < bars; ++i) {
        const double at = Bar(bar + i);
        score.Drum(at, kKick, "x.....x.x.......", 0.25, velocity);
        score.Drum(at, kSnare, "....x.......x...", 0.25, velocity);
        // The ghost strokes halve the velocity: at 95 the hat plays 70 on the beats and 35 between
        // them.
        score.Drum(at, kClosedHat, "x.o.x.o.x.o.x.oo", 0.25, velocity - 25);
    }
}

// A half-time feel for the start of B: room to breathe before it builds.
void HalfTime(Score& score, int bar, int bars, int velocity) {
    for (int i = 0; i < bars; ++i) {
        const double at = Bar(bar + i);
        score.Drum(at, kKick, "x.........x.....", 0.25, velocity);
        // A single backbeat on three, where Beat has two and four, is what makes the pulse feel
        // half as fast.
        score.Drum(at, kSnare, "........x.......", 0.25, velocity);
        score.Drum(at, kRide, "x.x.x.x.x.x.x.x.", 0.25, velocity - 35);
    }
}

// The last bar of a phrase: snare and toms run down into the next downbeat.
void Fill(Score& score, int bar, int velocity) {
    const double at = Bar(bar);
    score.Drum(at, kKick, "x.......x.......", 0.25, velocity);
    score.Drum(at, kSnare, "....x...x.xx....", 0.25, velocity);
    // The toms take over from the snare's steps 10 and 11, so sixteenths run unbroken from step 10
    // to the accent on step 15.
    score.Drum(at, kHighTom, "............xx..", 0.25, velocity);
    score.Drum(at, kMidTom, "..............x.", 0.25, velocity);
    score.Drum(at, kLowTom, "...............X", 0.25, velocity);
}

void Crash(Score& score, int bar, int velocity) {
    // The accent adds 20, so velocity 110 is capped at 127.
    score.Drum(Bar(bar), kCrash, "X", 1, velocity);
}

void Intro(Score& score) {
    const Progression chords{"Dadd9 A/C# Bm7 Gmaj7 | Dadd9 A/C# Gmaj7 A", 4};
    VoiceLeader pad(55, 74, 4), arp(62, 79, 3), harp(50, 69, 3);
    // One strike with a four-beat step holds each chord for its whole bar.
    score.Chords(kPad, Bar(0), chords, pad, "x", 4, 70);
    // Three voices and four digits: the 3 is the lowest key an octave up. The pattern lasts one
    // beat and so plays four times per chord.
    score.Arpeggio(kArp, Bar(0), chords, arp, "0123", 0.25, 62);
    score.Arpeggio(kHarp, Bar(0), chords, harp, "0120", 1, 60);
    score.Swell(kPad, Bar(0), Bar(4), 60, 100);
    // Chords are laid out from the given beat, so a part entering at bar 4 needs its own
    // progression with just the second half.
    score.Bass(kBass, Bar(4), {"Dadd9 A/C# Gmaj7 A", 4}, "R---R---R---R-5-", 0.25, 80, 38);
    score.Line(kHorn, Bar(4),
               "D5:.75 E5 F#5:.5 A5:2 | G5:.5 F#5 E5:1 C#5:2 | D5:.75 E5 F#5:.5 B5:2 | A5:3 r:1", 72, -12);
    for (int bar = 4; bar < 7; ++bar) {
        score.Drum(Bar(bar), kKick, "x...x...x...x...", 0.25, 80);
        score.Drum(Bar(bar), kClosedHat, "..x...x...x...x.", 0.25, 55);
    }
    // Rises from velocity 11 at '1' to 100 at '9', in eighths for two beats and then in
    // sixteenths. The bar has no hi-hat, which leaves the roll exposed.
    score.Drum(Bar(7), kSnare, "1.2.3.4.56789999", 0.25, 100);
    score.Drum(Bar(7), kKick, "x...x...x...x...", 0.25, 90);
}

void SectionA(Score& score, int bar, bool full) {
    const Progression chords{"D A/C# Bm G | D A G A | D A/C# Bm G | Em A D D", 4};
    VoiceLeader pad(55, 74, 4), arp(62, 79, 3), brass(53, 72, 3);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, full ? 85 : 75);
    // Without full, the third note is held over the fourth step, which thins the sixteenths.
    score.Arpeggio(kArp, Bar(bar), chords, arp, full ? "0123" : "012-", 0.25, 60);
    score.Bass(kBass, Bar(bar), chords, "R-RRR-58", 0.5, 95, 38);
    HookSection(score, bar, full ? 100 : 92);
    if (full) {
        // Strikes on steps 0, 3, 6 and 8: a 3+3+2 push, then a chord held for two beats.
        score.Chords(kBrass, Bar(bar), chords, brass, "x..x..x.x-------", 0.25, 88);
        // Bar lines mark phrases here: the first three groups are 16 beats each and the last two 8
        // each, 64 in all.
        score.Line(kHorn, Bar(bar),
                   "F#4:4 E4 D4 D4:2 E4 | F#4:4 E4 D4:2 B3 C#4:4 | F#4:4 E4 D4 D4:2 E4 |"
                   "G4:2 E4 C#4 E4 | D4:7 r:1",
                   84);
    }
    // Set the levels afresh: the intro and the bridge leave their swells behind.
    score.Control(kPad, Bar(bar), 11, 100);
    // When the section starts at bar 48, the pad's reset shares beat 192 with the last step of the
    // bridge's swell, 120. The reset to 100 wins because SectionA is called after Bridge.
    score.Control(kStrings, Bar(bar), 11, full ? 112 : 100);
    score.Control(kLead, Bar(bar), 11, 100);
    // Two phrases of eight bars: a crash on the first downbeat, seven bars of the beat and one of
    // fill.
    for (int phrase = 0; phrase < 2; ++phrase) {
        Crash(score, bar + 8 * phrase, full ? 110 : 100);
        Beat(score, bar + 8 * phrase, 7, full ? 105 : 95);
        Fill(score, bar + 8 * phrase + 7, full ? 110 : 100);
    }
}

void SectionB(Score& score, int bar) {
    const Progression chords{"Bm G D A | Bm G Em F# | G A F#m Bm | Em G A A", 4};
    VoiceLeader pad(54, 73, 4), arp(59, 78, 3);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, 80);
    score.Arpeggio(kArp, Bar(bar), chords, arp, "0121", 0.5, 58);
    score.Bass(kBass, Bar(bar), {"Bm G D A | Bm G Em F#", 4}, "R-R-R-R-", 0.5, 90, 35);
    // The bass fills out to steady eighths for the second half. The floor of 35 is a B, so Bm gets
    // its root at the very bottom.
    score.Bass(kBass, Bar(bar + 8), {"G A F#m Bm | Em G A A", 4}, "RRRRRR58", 0.5, 98, 35);
    // Sixteen bars. The A#4 closing the eighth is the third of the F# chord and leads up to the B4
    // that follows.
    const char* melody = "B4:1 D5 F#5:1.5 E5:.5 | D5:3 B4:1 | A4:1 D5 F#5:1.5 G5:.5 | E5:4 |"
                         "B4:1 D5 F#5:1.5 E5:.5 | D5:2 E5:1 G5 | G5:1.5 F#5:.5 E5:1 D5 | C#5:3 A#4:1 |"
                         "B4:1 D5 G5:1.5 F#5:.5 | E5:1 C#5 A5:2 | A5:1.5 G5:.5 F#5:1 C#5 | D5:1 B4:3 |"
                         "E5:1 G5 B5:1.5 A5:.5 | G5:1 F#5 E5 D5 | C#5:1 E5 A5:2 | A5:2! r:2";
    score.Line(kStrings, Bar(bar), melody, 92);
    score.Line(kHorn, Bar(bar), melody, 80, -12);
    // Ends at 120 on the downbeat where Bridge starts its own swell from 120, so the level does
    // not jump between the sections.
    score.Swell(kStrings, Bar(bar), Bar(bar + 16), 80, 120);
    Crash(score, bar, 100);
    HalfTime(score, bar, 7, 90);
    Fill(score, bar + 7, 95);
    Beat(score, bar + 8, 7, 100);
    // Open hats for one bar only, on the offbeats where Beat plays its ghost strokes.
    score.Drum(Bar(bar + 8), kOpenHat, "..x...x...x...x.", 0.25, 60);
    Fill(score, bar + 15, 110);
}

void Bridge(Score& score, int bar) {
    // Bb and C lie outside D major and climb by whole steps to the D chord that opens the next
    // section.
    const Progression chords{"G A F#m Bm | G A Bb C", 4};
    VoiceLeader pad(55, 74, 4), harp(50, 69, 3), arp(62, 79, 3);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, 78);
    score.Arpeggio(kHarp, Bar(bar), chords, harp, "01210121", 0.5, 64);
    score.Arpeggio(kArp, Bar(bar + 4), {"G A Bb C", 4}, arp, "0123", 0.25, 55);
    score.Swell(kStrings, Bar(bar), Bar(bar + 1), 120, 85);
    score.Swell(kPad, Bar(bar), Bar(bar + 8), 70, 120);
    // The F natural in bar seven is the fifth of Bb; an F# would clash with the chord.
    const char* melody = "D5:2 B4 | C#5 E5 | F#5:3 E5:1 | D5:4 | B4:2 D5 | E5 A5 | F5:4 | E5:2 G5";
    score.Line(kHorn, Bar(bar), melody, 88, -12);
    score.Line(kStrings, Bar(bar), melody, 70);
    score.Bass(kBass, Bar(bar), chords, "R-------", 0.5, 85, 35);
    // The repeated quarter-beat notes are written-out rolls: four on Bb, eight on C. The 0
    // transposition is there only to reach the legato argument.
    score.Line(kTimpani, Bar(bar + 4),
               "G2:2 G2 | A2:2 A2 | Bb2:.25 Bb2 Bb2 Bb2 Bb2:3 | C3:.25 C3 C3 C3 C3 C3 C3 C3 C3:2", 90, 0,
               0.9);
    score.Drum(Bar(bar), kRide, "x.x.x.x.x.x.x.x.", 0.25, 50);
    for (int i = 4; i < 7; ++i)
        score.Drum(Bar(bar + i), kKick, "x.......x.......", 0.25, 85);
    score.Drum(Bar(bar + 6), kSnare, "........1.2.3.4.", 0.25, 100);
    // Takes up the roll from the bar before: that one ends at velocity 44, this one starts at 64
    // and reaches 115, leading into the crash at bar 48.
    score.Drum(Bar(bar + 7), kSnare, "5566778899999999", 0.25, 115);
}

void Outro(Score& score, int bar) {
    // The suspended fourth resolves to A, the dominant of the D chord waiting at the loop start.
    const Progression chords{"Bm G D A | Em G Asus4 A", 4};
    VoiceLeader pad(55, 74, 4), arp(62, 79, 3);
    score.Chords(kPad, Bar(bar), chords, pad, "x", 4, 80);
    score.Arpeggio(kArp, Bar(bar), chords, arp, "0123", 0.25, 58);
    score.Bass(kBass, Bar(bar), {"Bm G D A", 4}, "R-RRR-58", 0.5, 92, 35);
    score.Bass(kBass, Bar(bar + 4), {"Em G Asus4 A", 4}, "R---R---", 0.5, 85, 35);
    score.Line(kLead, Bar(bar),
               "D5:.75 E5 F#5:.5 B5:2 | A5:.5 G5 F#5:1 E5 D5 | F#5:1.5 E5:.5 D5:1 A4 | E5:3 r:1 |"
               "G5:.75 F#5 E5:.5 B5:2 | A5:.5 G5 F#5 E5 D5:2 | D5:4 | C#5:3 r:1",
               90);
    score.Swell(kLead, Bar(bar + 4), Bar(bar + 8), 100, 70);
    // Falls to 60, the level at which the intro's pad swell begins. Its last event sits on beat
    // 288, the loop end itself, which Add still accepts.
    score.Swell(kPad, Bar(bar + 4), Bar(bar + 8), 120, 60);
    Crash(score, bar, 105);
    Beat(score, bar, 4, 95);
    HalfTime(score, bar + 4, 3, 75);
    // The last bar has toms alone, in eighths from beat three, leaving room for the quiet restart.
    score.Drum(Bar(bar + 7), kHighTom, "........x.x.....", 0.25, 70);
    score.Drum(Bar(bar + 7), kMidTom, "............x.x.", 0.25, 70);
}

} // namespace

Score ComposeUniteInTheSky() {
    // 72 bars are 288 beats, about 123.4 seconds at 140 BPM. Since the piece loops, any event past
    // beat 288 throws.
    Score score("Unite in the Sky", 140, Bar(72), true);
    // Arguments after the channel are program, volume, pan, reverb and chorus. Programs count from
    // zero, so the timpani's 47 is number 48 in General MIDI lists that start at one.
    score.Instrument(kLead, 81, 92, 64, 60, 40);
    score.Instrument(kStrings, 48, 100, 54, 80);
    score.Instrument(kPad, 49, 88, 74, 90);
    score.Instrument(kBass, 38, 105, 64, 20);
    score.Instrument(kArp, 80, 62, 40, 60, 30);
    score.Instrument(kBrass, 61, 88, 80, 60);
    score.Instrument(kHorn, 60, 92, 48, 70);
    score.Instrument(kHarp, 46, 90, 90, 70);
    score.Instrument(kTimpani, 47, 100, 64, 60);
    score.Instrument(kDrums, 16, 105, 64, 40);
    // Must come before Intro: the pad's swell also starts on beat 0, and its 60 has to be added
    // after this 100 to take effect.
    for (int channel : {kLead, kStrings, kPad})
        score.Control(channel, 0, 11, 100);
    Intro(score);
    // Each start bar is the previous one plus that section's length: 8, 16, 16, 8, 16 and 8 bars
    // add up to 72. Changing a length means moving every later start and the total.
    SectionA(score, 8, false);
    SectionB(score, 24);
    Bridge(score, 40);
    SectionA(score, 48, true);
    Outro(score, 64);
    return score;
}
