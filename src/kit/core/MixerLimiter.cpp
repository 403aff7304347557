// The limiter's gain at each frame is the average, over the look-ahead window, of the smallest gain
// needed in the window ending there. Every one of those windows holds the frame leaving the delay
// line just then, so each term, and with them the average, is at most what that frame needs (the
// average's rounding may leave it a hair over the limit, which the soft clip takes in its stride).
#include "core/MixerLimiter.h"

#include <algorithm>
#include <cmath>

#include "core/Mixer.h"

namespace kit::core {

MixerLimiter::MixerLimiter() {
    held_.fill(1.0f);
    heldSum_ = static_cast<double>(kWindow);
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(kMixRate)));
}

float MixerLimiter::NextGain(float need) {
    // The frame that left the window no longer counts, nor any gain above the new one.
    if (lowestCount_ > 0 && lowest_[lowestFirst_].frame + kWindow <= frame_) {
        lowestFirst_ = (lowestFirst_ + 1) % kWindow;
        --lowestCount_;
    }
    while (lowestCount_ > 0 && lowest_[(lowestFirst_ + lowestCount_ - 1) % kWindow].gain >= need)
        --lowestCount_;
    lowest_[(lowestFirst_ + lowestCount_) % kWindow] = {frame_, need};
    ++lowestCount_;

    float& held = held_[frame_ % kWindow];
    heldSum_ += static_cast<double>(lowest_[lowestFirst_].gain) - static_cast<double>(held);
    held = lowest_[lowestFirst_].gain;
    const float ramp = static_cast<float>(heldSum_ / static_cast<double>(kWindow));
    gain_ = std::min(ramp, gain_ + (1.0f - gain_) * release_);
    return gain_;
}

// Smooth at the knee, where it leaves the sample as it is, and never quite at the ceiling.
int16_t MixerLimiter::SoftClip(float sample) {
    const float size = std::fabs(sample);
    if (size <= kKnee) return static_cast<int16_t>(std::lrint(sample));
    constexpr float kRoom = kCeiling - kKnee;
    const float rounded = std::min(kKnee + kRoom * std::tanh((size - kKnee) / kRoom), kCeiling - 1.0f);
    return static_cast<int16_t>(std::lrint(std::copysign(rounded, sample)));
}

void MixerLimiter::Process(const float* in, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i, in += 2, out += 2) {
        const float peak = std::max(std::fabs(in[0]), std::fabs(in[1]));
        const float gain = NextGain(peak > kLimit ? kLimit / peak : 1.0f);
        float* slot = &delayed_[2 * (frame_ % kWindow)];
        // The slot holds the frame that went in kWindow - 1 frames before this one.
        const size_t leaving = 2 * ((frame_ + 1) % kWindow);
        const float left = delayed_[leaving], right = delayed_[leaving + 1];
        slot[0] = in[0];
        slot[1] = in[1];
        out[0] = SoftClip(left * gain);
        out[1] = SoftClip(right * gain);
        ++frame_;
    }
}

} // namespace kit::core
