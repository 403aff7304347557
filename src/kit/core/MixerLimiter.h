// The mix's last stage on its way to the sound device: a look-ahead peak limiter and a soft clip.
// Below the knee the mix passes unchanged, only later by the look-ahead. Above it the soft clip
// rounds each sample off toward the ceiling, which none reaches: the brief peaks of everyday play
// keep their loudness, as the hard clip before them did, without its harshness. A mix loud for
// longer (a boss's barrage) first meets the limiter, whose gain comes down smoothly over the
// look-ahead and goes back up slowly, so the soft clip never has much to round and the music
// doesn't pump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kit::core {

class MixerLimiter {
public:
    static constexpr int kLookAheadFrames = 132;   // 3 ms at 44.1 kHz
    static constexpr float kKnee = 23197.0f;       // 3 dB under 16-bit full scale (32768)
    static constexpr float kCeiling = 30230.0f;    // 0.7 dB under full scale
    static constexpr float kLimit = 41252.0f;      // 2 dB over full scale: what the limiter lets by
    static constexpr float kReleaseSeconds = 0.1f; // time constant of the limiter's way back up

    MixerLimiter();

    // Limits `frames` stereo frames of `in` (interleaved floats at 16-bit scale) into `out`, each
    // frame coming out kLookAheadFrames - 1 frames after it went in.
    void Process(const float* in, int16_t* out, int frames);

private:
    static constexpr size_t kWindow = kLookAheadFrames;
    struct Need {
        uint64_t frame = 0;
        float gain = 1; // the gain that keeps this frame within the limit
    };

    float NextGain(float need);
    static int16_t SoftClip(float sample);

    // The smallest gain any frame of the window needs, kept as a queue of rising gains.
    std::array<Need, kWindow> lowest_{};
    size_t lowestFirst_ = 0, lowestCount_ = 0;
    // Those smallest gains over the window, averaged: the gain ramps down across the look-ahead.
    std::array<float, kWindow> held_{};
    double heldSum_ = 0;
    std::array<float, 2 * kWindow> delayed_{};
    uint64_t frame_ = 0;
    float gain_ = 1;
    float release_ = 0;
};

} // namespace kit::core
