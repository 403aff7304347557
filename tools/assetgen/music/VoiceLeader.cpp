// Smallest-motion chord voicing.
#include "VoiceLeader.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int kWidestSpread = 19; // an octave and a fifth: wider sounds hollow in a pad
constexpr int kOtherDoublingPenalty = 3;

} // namespace

VoiceLeader::VoiceLeader(int lowestKey, int highestKey, int voices)
    : lowest_(lowestKey), highest_(highestKey), voices_(voices) {
    if (voices_ < 1 || voices_ > 5 || highest_ - lowest_ < 12)
        throw std::invalid_argument("voice leader needs 1-5 voices and at least an octave");
}

std::vector<std::vector<int>> VoiceLeader::ToneChoices(const Chord& chord) const {
    std::vector<int> tones = chord.Tones();
    // Too many tones: drop the fifth first (it adds least colour), then the topmost extensions.
    if (static_cast<int>(tones.size()) > voices_ && tones.size() > 2) tones.erase(tones.begin() + 2);
    while (static_cast<int>(tones.size()) > voices_)
        tones.pop_back();
    std::vector<std::vector<int>> choices = {tones};
    // Too few: double tones, the root by preference, but any of them if the range leaves no room.
    while (static_cast<int>(choices.front().size()) < voices_) {
        std::vector<std::vector<int>> doubled;
        for (const std::vector<int>& choice : choices)
            for (int tone : chord.Tones()) {
                doubled.push_back(choice);
                doubled.back().push_back(tone);
            }
        choices = doubled;
    }
    return choices;
}

int VoiceLeader::Cost(const std::vector<int>& keys) const {
    if (last_.empty()) {
        const int centre = (lowest_ + highest_) / 2;
        int cost = 0;
        for (int key : keys)
            cost += std::abs(key - centre);
        return cost;
    }
    int cost = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        cost += std::abs(keys[i] - last_[i]);
    return cost;
}

void VoiceLeader::Search(const std::vector<int>& tones, int penalty, std::vector<int>& keys,
                         std::vector<int>& best, int& bestCost) const {
    const size_t voice = keys.size();
    if (voice == tones.size()) {
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return;
        if (sorted.back() - sorted.front() > kWidestSpread) return;
        const int cost = Cost(sorted) + penalty;
        if (best.empty() || cost < bestCost) {
            best = sorted;
            bestCost = cost;
        }
        return;
    }
    // Each tone in each octave of the range: a handful of octaves per voice, so this stays small.
    for (int key = lowest_ + (tones[voice] - lowest_ % 12 + 12) % 12; key <= highest_; key += 12) {
        keys.push_back(key);
        Search(tones, penalty, keys, best, bestCost);
        keys.pop_back();
    }
}

std::vector<int> VoiceLeader::Next(const Chord& chord) {
    std::vector<int> best;
    int bestCost = 0;
    const std::vector<std::vector<int>> choices = ToneChoices(chord);
    for (size_t i = 0; i < choices.size(); ++i) {
        std::vector<int> keys;
        // Doubling the root sounds fullest; other doublings only win by moving clearly less.
        Search(choices[i], i == 0 ? 0 : kOtherDoublingPenalty, keys, best, bestCost);
    }
    if (best.empty()) throw std::invalid_argument("chord cannot be voiced in the range");
    last_ = best;
    return best;
}
