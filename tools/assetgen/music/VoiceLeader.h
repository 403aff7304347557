// Voices chord after chord within a range, each time choosing the spacing that moves the voices
// least from the chord before, so harmony parts move smoothly instead of jumping in root position.
#pragma once

#include "Chord.h"

#include <vector>

class VoiceLeader {
public:
    VoiceLeader(int lowestKey, int highestKey, int voices);

    // MIDI keys of the next chord, lowest first.
    std::vector<int> Next(const Chord& chord);

private:
    // The chord's tones fitted to the number of voices; when a tone must be doubled, one list per
    // choice of tone, the root's first.
    std::vector<std::vector<int>> ToneChoices(const Chord& chord) const;
    int Cost(const std::vector<int>& keys) const;
    void Search(const std::vector<int>& tones, int penalty, std::vector<int>& keys, std::vector<int>& best,
                int& bestCost) const;

    int lowest_;
    int highest_;
    int voices_;
    std::vector<int> last_;
};
