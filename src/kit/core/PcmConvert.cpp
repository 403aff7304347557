// Channel and rate conversion of decoded audio to the mixer's format.
#include "core/PcmConvert.h"

namespace kit::core {

namespace {

// Resamples 16-bit mono or stereo audio to stereo at the mixer's rate by linear interpolation.
// Each output frame's source position is computed afresh from its index in whole numbers, so
// rounding does not build up over a long sound.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

int16_t SampleAt(const std::vector<int16_t>& samples, int channels, size_t frame, int channel) {
    // The modulo sends both output channels to channel 0 when the source is mono.
    return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel % channels)];
}

} // namespace

SourcePoint SourcePointFor(size_t mixFrame, int rate) {
    const uint64_t scaled = static_cast<uint64_t>(mixFrame) * static_cast<uint64_t>(rate);
    // The fraction is the remainder, counted in 1/kMixRate of a source frame.
    return {static_cast<size_t>(scaled / kMixRate), scaled % kMixRate};
}

int16_t Interpolate(int16_t a, int16_t b, uint64_t fraction) {
    const int64_t delta = static_cast<int64_t>(b) - a;
    return static_cast<int16_t>(a + delta * static_cast<int64_t>(fraction) / kMixRate);
}

size_t MixFramesFor(size_t frames, int rate) {
    if (rate < kMinRate || rate > kMaxRate || frames == 0) return 0;
    // Bounding the frame count first keeps the multiplication below from overflowing.
    if (frames > kMaxSoundFrames * (kMaxRate / kMixRate + 1)) return 0; // too long at any rate
    // Rounds up so a partial last frame is kept: 3 frames at twice the mix rate become 2.
    const uint64_t mixFrames = (static_cast<uint64_t>(frames) * kMixRate + rate - 1) / rate;
    return mixFrames > kMaxSoundFrames ? 0 : static_cast<size_t>(mixFrames);
}

bool ToMixFormat(const std::vector<int16_t>& samples, int channels, int rate, Pcm& out) {
    if (channels < 1 || channels > 2) return false;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t mixFrames = MixFramesFor(frames, rate);
    if (mixFrames == 0) return false;
    out.rate = kMixRate;
    out.channels = 2;
    out.samples.assign(mixFrames * 2, 0);
    for (size_t i = 0; i < mixFrames; ++i) {
        const SourcePoint point = SourcePointFor(i, rate);
        // The last source frame has no successor, so it is blended with itself.
        const size_t next = point.frame + 1 < frames ? point.frame + 1 : point.frame;
        for (int c = 0; c < 2; ++c) {
            out.samples[i * 2 + static_cast<size_t>(c)] =
                Interpolate(SampleAt(samples, channels, point.frame, c), SampleAt(samples, channels, next, c),
                            point.fraction);
        }
    }
    return true;
}

} // namespace kit::core
