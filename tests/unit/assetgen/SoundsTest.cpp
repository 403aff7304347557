// The generated sound effects: each exists, decodes with the kit's own decoder, has sound in it,
// keeps below -1 dBFS and starts and ends at rest, so no play of it clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Mixer.h"

namespace {

constexpr const char* kEffects[] = {
    "destroy00", "destroy01",  "destroy02", "destroy03",      "destroy04",  "destroy05",
    "explode01", "explode02",  "enemy_hit", "homing_laser01", "lockon",     "lockon_sight",
    "shot",      "sidewinder", "reflect",   "decide",         "myship_hit",
};

// Full scale of a 16-bit sample times 10^(-1/20).
constexpr int kMinusOneDbfs = 29204;
// At rest: the first and last samples and the last 2 ms within 1% of full scale; the first 0.5 ms
// within 10%, which leaves a crisp attack room to rise without a step.
constexpr int kRestLevel = 328;
constexpr size_t kEndFrames = 88;
constexpr size_t kStartFrames = 22;
constexpr int kStartLevel = 3277;

int PeakOf(const std::vector<int16_t>& samples, size_t begin, size_t end) {
    int peak = 0;
    for (size_t i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

TEST(Sounds, EveryEffectIsCleanAndAudible) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        kit::core::Pcm pcm;
        ASSERT_TRUE(kit::core::DecodeSoundFile(std::string(ZENTROVA_DATA_DIR) + "/se/" + name + ".wav", pcm));
        const std::vector<int16_t>& s = pcm.samples;
        ASSERT_GT(s.size(), 4 * kEndFrames);
        const int peak = PeakOf(s, 0, s.size());
        EXPECT_GT(peak, kMinusOneDbfs / 4) << "too quiet";
        EXPECT_LE(peak, kMinusOneDbfs);
        EXPECT_LE(std::abs(s[0]), kRestLevel);
        EXPECT_LE(std::abs(s[s.size() - 1]), kRestLevel);
        EXPECT_LE(PeakOf(s, 0, kStartFrames), kStartLevel) << "starts with a step";
        EXPECT_LE(PeakOf(s, s.size() - kEndFrames, s.size()), kRestLevel) << "does not end at rest";
    }
}

} // namespace
