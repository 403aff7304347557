// Loop folding, gain and fades.
#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Edits a StereoSound in place, treating left and right alike: FoldTail shortens it to the loop,
// while ApplyGain and FadeOut scale samples and keep the length.
void Mastering::FoldTail(StereoSound& sound, size_t loopFrames) {
    loopFrames = std::min(loopFrames, sound.Frames());
    if (loopFrames == 0) return;
    for (size_t i = loopFrames; i < sound.Frames(); ++i) {
        // A tail longer than the loop wraps round again, as it would over several passes.
        sound.left[(i - loopFrames) % loopFrames] += sound.left[i];
        // With a loop of 100 frames, frame 250 lands on (250 - 100) % 100 = 50.
        sound.right[(i - loopFrames) % loopFrames] += sound.right[i];
    }
    sound.left.resize(loopFrames);
    sound.right.resize(loopFrames);
}

void Mastering::ApplyGain(StereoSound& sound, double decibels) {
    // Decibels of amplitude: -20 gives a factor of 0.1, and 0 leaves the sound unchanged.
    const float gain = static_cast<float>(std::pow(10.0, decibels / 20.0));
    for (size_t i = 0; i < sound.Frames(); ++i) {
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
}

void Mastering::FadeOut(StereoSound& sound, double seconds) {
    // A fade longer than the sound covers the whole of it.
    const size_t fadeFrames = std::min(sound.Frames(), static_cast<size_t>(seconds * StereoSound::kRate));
    const size_t start = sound.Frames() - fadeFrames;
    for (size_t i = 0; i < fadeFrames; ++i) {
        // Runs from 0 to just under 1, so the gain starts at exactly 1 and the fade joins without
        // a step.
        const double t = static_cast<double>(i) / static_cast<double>(fadeFrames);
        const float gain = static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * t)));
        sound.left[start + i] *= gain;
        sound.right[start + i] *= gain;
    }
}
