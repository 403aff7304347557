// The music operations, checked through the world's fields and the sound events of the frame log.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

// Calls PlayBgm, FadeBgm and ResumeBgm on the world directly and checks each result in BgmNo and
// BgmVolume, in what the kit says is playing, and in the logged events. No test ends a frame, so
// the events of successive calls gather in one log and their order counts. The volume outlives a
// call: a full fade leaves it at 0 until PlayBgm sets it back to 50.
class MusicTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
        kit::Flip(); // start from an empty log
    }
    static const kit::SoundEvent* LastPlay(int sound) {
        const kit::SoundEvent* found = nullptr;
        for (const kit::SoundEvent& event : kit::CurrentFrameLog().sounds) {
            // The search goes on past a match, because PlayBgm(2) and then ResumeBgm() log two
            // plays of one track and the later is wanted.
            if (event.kind == kit::SoundEventKind::Play && event.sound == sound) {
                found = &event;
            }
        }
        return found;
    }
};

TEST_F(MusicTest, PlayBgmLoopsTheStageTracksAndPlaysTheLastOnce) {
    // Indexes outside 0 to 4 are clamped: 7 plays track 4 once, -2 loops track 0.
    const struct {
        int index;
        int track;
        int loop;
    } cases[] = {{0, 0, 1}, {3, 3, 1}, {4, 4, 0}, {7, 4, 0}, {-2, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A volume other than 50 is planted so that the 50 below has to come from this call.
        World().BgmVolume[c.track] = 3.0f;
        World().PlayBgm(c.index);
        EXPECT_EQ(World().BgmNo, c.track);
        EXPECT_EQ(World().BgmVolume[c.track], 50.0f);
        const kit::SoundEvent* play = LastPlay(World().hBgm[c.track]);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->value, c.loop);
        EXPECT_TRUE(play->fromStart);
        EXPECT_EQ(kit::SoundPlaying(World().hBgm[c.track]), 1);
    }
}

TEST_F(MusicTest, SwitchingTracksStopsThePlayingOne) {
    World().PlayBgm(0);
    World().PlayBgm(2);
    EXPECT_EQ(CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Stop, World().hBgm[0]), 1);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 0);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[2]), 1);
}

TEST_F(MusicTest, FadeLastsAboutTwoSecondsAndEndsOnce) {
    World().PlayBgm(0);
    int fadingFrames = 0;
    // Each call is one step of the fade and gives -1 until it ends; the cap keeps a fade that
    // never ends from hanging the test.
    while (World().FadeBgm(1) == -1 && fadingFrames < 1000) {
        ++fadingFrames;
    }
    EXPECT_NEAR(fadingFrames * World().OneFrameTime, 2.0f, 0.02f);
    EXPECT_EQ(World().BgmVolume[0], 0.0f);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 0);
}

TEST_F(MusicTest, FadeWithAnyOtherModeStopsAtOnce) {
    World().PlayBgm(1);
    EXPECT_EQ(World().FadeBgm(0), 0);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[1]), 0);
    EXPECT_EQ(World().BgmVolume[1], 50.0f);
}

TEST_F(MusicTest, ResumeContinuesTheStoppedTrackWhereItStopped) {
    World().PlayBgm(2);
    World().FadeBgm(0);
    World().ResumeBgm();
    const kit::SoundEvent* resume = LastPlay(World().hBgm[2]);
    ASSERT_NE(resume, nullptr);
    EXPECT_FALSE(resume->fromStart);
    EXPECT_EQ(resume->value, 1);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[2]), 1);
}

TEST_F(MusicTest, AfterAFullFadeResumePlaysSilentlyUntilTheNextPlay) {
    World().PlayBgm(0);
    while (World().FadeBgm(1) == -1) {
    }
    World().ResumeBgm();
    EXPECT_EQ(World().BgmVolume[0], 0.0f);
    World().PlayBgm(0);
    EXPECT_EQ(World().BgmVolume[0], 50.0f);
}

TEST_F(MusicTest, NoMusicWhenMusicIsOff) {
    World().BgmOn = 0;
    World().PlayBgm(1);
    World().ResumeBgm();
    EXPECT_TRUE(kit::CurrentFrameLog().sounds.empty());
    // PlayBgm(1) didn't record its track either.
    EXPECT_EQ(World().BgmNo, 0);
}

} // namespace
