// A chord symbol read as pitch classes: "F#m7/C#" is F# A C# E over a C# in the bass.
#pragma once

#include <string_view>
#include <vector>

class Chord {
public:
    // Qualities: major (none), m, 7, m7, maj7, sus2, sus4, dim, aug, add9, m9, 5 (root and fifth).
    // Throws std::invalid_argument on a symbol it cannot read.
    static Chord Parse(std::string_view symbol);

    int Root() const { return root_; }
    int Bass() const { return bass_; }
    // Pitch classes, root first, then upward in chord order (third, fifth, seventh, ninth).
    const std::vector<int>& Tones() const { return tones_; }
    // The pitch class of a chord member named as bass players read it: 'R' the bass note, '3', '5',
    // '7' the chord's own third, fifth and seventh (falling back to the root when it has none).
    int Member(char which) const;

private:
    int root_ = 0;
    int bass_ = 0;
    std::vector<int> tones_;
    std::vector<int> intervals_;
};
