// Brings decoded audio of any rate and one or two channels to the mixer's format: kMixRate stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Mixer.h"

namespace kit::core {

// The longest sound we accept, so a forged header can't make us allocate gigabytes.
constexpr size_t kMaxSoundFrames = size_t{20} * 60 * kMixRate;

// Frames that `frames` source frames at `rate` become at kMixRate; 0 when out of range.
size_t MixFramesFor(size_t frames, int rate);

// Where output frame `mixFrame` takes its sound from a source at `rate`: `fraction` / kMixRate of
// the way from source frame `frame` to the next, kept exact in integers.
struct SourcePoint {
    size_t frame = 0;
    uint64_t fraction = 0;
};
SourcePoint SourcePointFor(size_t mixFrame, int rate);

// The sample `fraction` / kMixRate of the way from `a` to `b`.
int16_t Interpolate(int16_t a, int16_t b, uint64_t fraction);

// `samples` are interleaved with `channels` (1 or 2) at `rate`; false when the result would be
// empty or longer than kMaxSoundFrames. Resampling is linear.
bool ToMixFormat(const std::vector<int16_t>& samples, int channels, int rate, Pcm& out);

} // namespace kit::core
