// The test card's tone, panned right, recorded through SDL's disk audio driver.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "E2eSupport.h"

namespace {

// Runs the test card as a separate process, reads its raw recording back as interleaved 16-bit
// stereo, and compares the two channels by root mean square over the whole run.
TEST(TestCardSound, PannedToneIsLouderOnTheRight) {
    e2e::TempFile recording(".raw");
    const e2e::CommandResult result = e2e::Run("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + recording.Path() +
                                               " " + KIT_TESTCARD + " --frames 45");
    ASSERT_EQ(result.exitCode, 0);
    std::ifstream in(recording.Path(), std::ios::binary);
    std::vector<int16_t> samples;
    int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    // Two samples make a frame, so 11025 samples are about 5512 frames, an eighth of a second at
    // 44100 Hz; this also keeps the division by frames below from being by zero.
    ASSERT_GT(samples.size(), 44100u / 4) << "less than an eighth of a second was recorded";
    double left = 0, right = 0;
    // Even indices are left, odd ones right; the bound leaves out a last sample without its
    // partner.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        left += static_cast<double>(samples[i]) * samples[i];
        right += static_cast<double>(samples[i + 1]) * samples[i + 1];
    }
    const double frames = static_cast<double>(samples.size() / 2);
    const double leftRms = std::sqrt(left / frames), rightRms = std::sqrt(right / frames);
    EXPECT_GT(rightRms, 1000) << "the tone is missing";
    EXPECT_GT(rightRms, 1.5 * leftRms) << "left " << leftRms << ", right " << rightRms;
}

} // namespace
