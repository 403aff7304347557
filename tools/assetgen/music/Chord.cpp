// Chord symbols to pitch classes.
#include "Chord.h"

#include "NoteName.h"

#include <stdexcept>
#include <string>

namespace {

// Turns a chord symbol into a root, a bass note and a list of pitch classes. Parse reads the root
// through NoteName, splits off an optional slash bass and looks up the remainder in the Qualities
// table. Member later answers from the intervals that Parse stored, searching by distance from the
// root and not by position.
struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
};

const std::vector<Quality>& Qualities() {
    // Longest suffixes first, so "maj7" is not read as "m" followed by junk.
    static const std::vector<Quality> qualities = {
        {"maj7", {0, 4, 7, 11}}, {"add9", {0, 4, 7, 14}}, {"sus2", {0, 2, 7}},   {"sus4", {0, 5, 7}},
        {"dim", {0, 3, 6}},      {"aug", {0, 4, 8}},      {"m7", {0, 3, 7, 10}}, {"m9", {0, 3, 7, 10, 14}},
        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},    {"5", {0, 7}},         {"", {0, 4, 7}},
    };
    return qualities;
}

} // namespace

Chord Chord::Parse(std::string_view symbol) {
    Chord chord;
    size_t used = 0;
    chord.root_ = NoteName::PitchClass(symbol, used);
    std::string_view rest = symbol.substr(used);
    std::string_view slash;
    if (const size_t at = rest.find('/'); at != std::string_view::npos) {
        slash = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    const Quality* quality = nullptr;
    // The whole remainder has to match, so an empty one means a major chord.
    for (const Quality& candidate : Qualities())
        if (rest == candidate.suffix) {
            quality = &candidate;
            break;
        }
    if (quality == nullptr) throw std::invalid_argument("unknown chord: '" + std::string(symbol) + "'");
    chord.intervals_ = quality->intervals;
    // Wraps into one octave: G is 7, and its fifth is (7 + 7) % 12 = 2, or D.
    for (int interval : chord.intervals_)
        chord.tones_.push_back((chord.root_ + interval) % 12);
    chord.bass_ = chord.root_;
    if (!slash.empty()) {
        chord.bass_ = NoteName::PitchClass(slash, used);
        if (used != slash.size()) throw std::invalid_argument("bad bass in '" + std::string(symbol) + "'");
    }
    return chord;
}

int Chord::Member(char which) const {
    // Uses the unwrapped intervals, so an add9's 14 is not mistaken for a 2. A sus4 has 5 in the
    // range 2 to 5, so its fourth answers for '3'.
    const auto toneWithin = [this](int lowest, int highest) {
        for (int interval : intervals_)
            if (interval >= lowest && interval <= highest) return (root_ + interval) % 12;
        return root_;
    };
    switch (which) {
    case '3':
        return toneWithin(2, 5);
    case '5':
        return toneWithin(6, 8);
    case '7':
        return toneWithin(9, 11);
    default:
        return bass_;
    }
}
