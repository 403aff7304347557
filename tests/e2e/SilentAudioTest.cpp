// Without an audio device the gl backend keeps running silently, and the mixer still advances
// with the clock, so a sound played once comes to its end.
#include <cstdlib>

#include "E2eSupport.h"
#include "SampleAssets.h"
#include "kit.h"

namespace {

TEST(SilentAudio, OnceSoundsStillEndWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testcard::SampleAssets assets;
    ASSERT_TRUE(assets.Ok());
    ASSERT_EQ(kit::Init(kit::Config{}), 0);
    const int once = kit::LoadSound(assets.Tone(), 1);
    const int loop = kit::LoadSound(assets.Tone(), 1);
    ASSERT_GE(once, 0);
    kit::PlaySound(once, kit::PlayType::Once, true);
    kit::PlaySound(loop, kit::PlayType::Loop, true);
    EXPECT_EQ(kit::SoundPlaying(once), 1);
    // The tone lasts two seconds; flip for a little longer than that.
    const int64_t start = kit::NowMicros();
    while (kit::NowMicros() - start < 2500000)
        kit::Flip();
    EXPECT_EQ(kit::SoundPlaying(once), 0);
    EXPECT_EQ(kit::SoundPlaying(loop), 1);
    kit::End();
}

} // namespace
