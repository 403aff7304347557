// The limiter and soft clip before the sound device: a mix under the knee comes out exactly as it
// went in, later by the look-ahead; above it samples are rounded off smoothly toward the ceiling;
// a mix far over full scale never reaches the ceiling, whatever the pieces it arrives in; and the
// limiter's gain moves smoothly down and slowly back up, so it doesn't pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/MixerLimiter.h"

namespace {

using kit::core::MixerLimiter;

constexpr size_t kDelay = MixerLimiter::kLookAheadFrames - 1;

// Runs `in` (interleaved stereo) through a fresh limiter in pieces of the given sizes, in turn.
std::vector<int16_t> Limit(const std::vector<float>& in, const std::vector<int>& pieces = {256}) {
    MixerLimiter limiter;
    std::vector<int16_t> out(in.size());
    const int frames = static_cast<int>(in.size() / 2);
    size_t piece = 0;
    for (int done = 0; done < frames;) {
        const int count = std::min(frames - done, pieces[piece++ % pieces.size()]);
        limiter.Process(in.data() + 2 * done, out.data() + 2 * done, count);
        done += count;
    }
    return out;
}

// Noise like a mix of sounds, at `level` of full scale, with louder bursts where asked.
std::vector<float> Noise(int frames, float level, unsigned seed) {
    std::minstd_rand random(seed);
    std::uniform_real_distribution<float> sample(-level * 32768.0f, level * 32768.0f);
    std::vector<float> out(2 * static_cast<size_t>(frames));
    for (float& s : out)
        s = sample(random);
    return out;
}

TEST(MixerLimiter, AMixUnderTheKneeComesOutUnchangedAfterTheLookAhead) {
    std::vector<float> in = Noise(20000, 0.7f, 1);
    in[2 * 5000] = MixerLimiter::kKnee; // a peak just at the knee is still no reason to act
    in[2 * 9000 + 1] = -MixerLimiter::kKnee;
    const std::vector<int16_t> out = Limit(in, {1, 700, 256, 33});
    for (size_t i = 0; i < 2 * kDelay; ++i)
        ASSERT_EQ(out[i], 0) << "sample " << i;
    for (size_t i = 2 * kDelay; i < out.size(); ++i)
        ASSERT_EQ(out[i], static_cast<int16_t>(std::lrint(in[i - 2 * kDelay]))) << "sample " << i;
}

// A slow rise from silence to the limit, which the limiter lets by: unchanged up to the knee, then
// still rising without a step, ever more slowly, and never at the ceiling; the same going down.
TEST(MixerLimiter, TheSoftClipRoundsOffAboveTheKneeWithoutAStep) {
    constexpr int kFrames = 20000;
    std::vector<float> in(2 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        in[2 * static_cast<size_t>(i)] = MixerLimiter::kLimit * static_cast<float>(i) / kFrames;
        in[2 * static_cast<size_t>(i) + 1] = -in[2 * static_cast<size_t>(i)];
    }
    const std::vector<int16_t> out = Limit(in);
    const float step = MixerLimiter::kLimit / kFrames;
    for (size_t i = 2 * kDelay + 2; i < out.size(); i += 2) {
        const float was = in[i - 2 * kDelay];
        ASSERT_EQ(out[i + 1], -out[i]) << "frame " << i / 2;
        ASSERT_LT(out[i], MixerLimiter::kCeiling) << "frame " << i / 2;
        ASSERT_GE(out[i], out[i - 2]) << "frame " << i / 2;
        ASSERT_LE(out[i] - out[i - 2], std::lrint(step) + 1) << "frame " << i / 2;
        if (was <= MixerLimiter::kKnee) {
            ASSERT_EQ(out[i], std::lrint(was)) << "frame " << i / 2;
        }
    }
    EXPECT_GT(out[out.size() - 2],
              MixerLimiter::kKnee + 0.9f * (MixerLimiter::kCeiling - MixerLimiter::kKnee));
}

TEST(MixerLimiter, NoSampleOfALoudMixReachesTheCeiling) {
    const struct {
        float level;  // of full scale, for the whole mix
        float bursts; // ... and for bursts of a few hundred frames in it
    } cases[] = {{0.5f, 4.0f}, {1.5f, 1.5f}, {0.1f, 20.0f}, {3.0f, 10.0f}};
    unsigned seed = 2;
    for (const auto& c : cases) {
        std::vector<float> in = Noise(30000, c.level, seed++);
        std::minstd_rand random(seed++);
        for (int burst = 0; burst < 20; ++burst) {
            const size_t start = 2 * (random() % 29000), length = 2 * (1 + random() % 500);
            for (size_t i = start; i < std::min(in.size(), start + length); ++i)
                in[i] *= c.bursts / c.level;
        }
        for (const std::vector<int>& pieces : {std::vector<int>{256}, std::vector<int>{1, 1000, 17}}) {
            const std::vector<int16_t> out = Limit(in, pieces);
            const int peak = std::abs(*std::max_element(
                out.begin(), out.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
            EXPECT_LE(peak, static_cast<int>(MixerLimiter::kCeiling))
                << "level " << c.level << ", bursts " << c.bursts;
            EXPECT_GT(peak, 0.9f * MixerLimiter::kCeiling) << "a loud mix stays loud";
        }
    }
}

// A steady tone under a short loud click: the gain the tone comes out at steps down no faster than
// across the look-ahead, is back near 1 only after some hundreds of milliseconds, and fully back
// after two seconds.
TEST(MixerLimiter, TheGainComesDownSmoothlyAndGoesBackSlowly) {
    constexpr int kFrames = 44100 * 3;
    constexpr float kTone = 10000.0f;
    std::vector<float> in(2 * kFrames, kTone);
    const int click = 22050;
    for (int i = click; i < click + 40; ++i) {
        in[2 * static_cast<size_t>(i)] = 4.0f * MixerLimiter::kLimit;
        in[2 * static_cast<size_t>(i) + 1] = 4.0f * MixerLimiter::kLimit;
    }
    const std::vector<int16_t> out = Limit(in);
    auto gainAt = [&](int frame) {
        return static_cast<float>(out[2 * (static_cast<size_t>(frame) + kDelay) + 1]) / kTone;
    };
    float steepest = 0;
    for (int i = 1000; i < kFrames - static_cast<int>(kDelay) - 1; ++i) {
        if (i >= click - 1 && i < click + 41) continue; // the click itself
        steepest = std::max(steepest, std::fabs(gainAt(i + 1) - gainAt(i)));
    }
    EXPECT_LT(steepest, 1.5f / MixerLimiter::kLookAheadFrames);
    EXPECT_NEAR(gainAt(click + 20) * kTone, MixerLimiter::kCeiling, 0.01f * MixerLimiter::kCeiling)
        << "the click comes out just under the ceiling";
    EXPECT_LT(gainAt(click + 40 + 2205), 0.7f) << "still well down 50 ms after the click";
    EXPECT_GT(gainAt(kFrames - 2 * static_cast<int>(kDelay)), 0.999f) << "two seconds after";
    EXPECT_EQ(gainAt(1000), 1.0f) << "untouched before the look-ahead meets it";
}

} // namespace
