// "Game Over", the jingle: A minor, 84 BPM, about nine seconds, played once. A falling oboe line
// over strings and harp that comes to rest on a plain A minor chord.
#include "Compositions.h"

namespace {

constexpr int kOboe = 0, kStrings = 1, kHarp = 2, kBass = 3, kCelesta = 4, kTimpani = 8;

} // namespace

Score ComposeGameOver() {
    // Thirteen beats at 84 BPM is 9.3 s: twelve of music and one for the last chord to ring away.
    Score score("Game Over", 84, 13, false);
    score.Instrument(kOboe, 68, 100, 60, 70);
    score.Instrument(kStrings, 48, 92, 70, 90);
    score.Instrument(kHarp, 46, 92, 84, 80);
    score.Instrument(kBass, 42, 90, 64, 60);
    score.Instrument(kCelesta, 8, 70, 40, 90);
    score.Instrument(kTimpani, 47, 90, 64, 70);
    VoiceLeader strings(52, 71, 4), harp(57, 76, 3);
    const Progression falling{"Am F Dm E", 2};
    score.Chords(kStrings, 0, falling, strings, "x", 2, 80);
    score.Chords(kStrings, 8, {"Am", 3.5}, strings, "x", 3.5, 70);
    score.Swell(kStrings, 8, 11.5, 110, 60);
    score.Arpeggio(kHarp, 0, falling, harp, "0123", 0.5, 70);
    score.Arpeggio(kHarp, 8, {"Am", 4}, harp, "0123------------", 0.25, 64);
    score.Bass(kBass, 0, {"Am F Dm E Am", 2}, "R---", 0.5, 80, 40);
    score.Line(kOboe, 0, "E5:1 C5 | A4 F5 | D5:1.5 C5:.5 | B4:1 G#4 | A4:3", 92, 0, 0.95);
    score.Line(kCelesta, 8, "A5:.5 E5 C5 A4:2", 60);
    score.Line(kTimpani, 0, "A1:1 r:7 | A1:.25 A1 A1 A1 A1 A1 A1 A1 A1:2", 70, 0, 0.9);
    return score;
}
