// The pause and game-over screens: opening and closing the pause, its menu, the slow fade to the
// title, and the game-over hold that only a fresh Z press shortens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "ProbeTask.h"
#include "flow/GameSystem.h"
#include "flow/Title.h"

namespace {

CPlayer* FakePlayer() {
    static int somewhere;
    return reinterpret_cast<CPlayer*>(&somewhere);
}

class GameSystemTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
    }
    void TearDown() override {
        World().pPlayer = nullptr;
        GameFixture::TearDown();
    }
    static CGameSystem* Screen() {
        CTaskList* list = World().pGameSystemList;
        return list->Count() == 1 ? static_cast<CGameSystem*>(list->pSentinel->pNext) : nullptr;
    }
    void OpenPause() {
        World().pPlayer = FakePlayer();
        World().PlayBgm(0);
        Press({kit::Key::P});
        ASSERT_NE(Screen(), nullptr);
        ASSERT_EQ(World().PauseFlag, 1);
    }
    int PressCountingSound(kit::Key key, int sound) {
        Hold({key});
        Frame();
        int count = CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, sound);
        ReleaseAll();
        Frame();
        return count + CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, sound);
    }
    // Frames until the title screen exists.
    int FramesUntilTitle() {
        int frames = 0;
        while (World().pSystemListList->Count() == 0 && frames < 2000) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(GameSystemTest, PauseStopsTheMusicAndShowsItsMenu) {
    OpenPause();
    EXPECT_EQ(Screen()->Mode, CGameSystem::kModePause);
    EXPECT_EQ(Screen()->Alpha, 127.0f);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 0);
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "PLAY"));
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "TITLE"));
}

TEST_F(GameSystemTest, CursorMovesOnPressesWithOneSoundPerMove) {
    OpenPause();
    const struct {
        kit::Key key;
        int cursor;
        int sounds;
    } presses[] = {
        {kit::Key::Up, 0, 0}, {kit::Key::Down, 1, 1}, {kit::Key::Down, 1, 0}, {kit::Key::Up, 0, 1}};
    for (const auto& press : presses) {
        EXPECT_EQ(PressCountingSound(press.key, World().hSeReflect), press.sounds);
        EXPECT_EQ(Screen()->Cursor, press.cursor);
    }
}

TEST_F(GameSystemTest, PlayAndPResumeTheMusicWhereItStopped) {
    for (kit::Key key : {kit::Key::Z, kit::Key::P}) {
        SCOPED_TRACE(kit::KeyName(key));
        OpenPause();
        Hold({key});
        Frame();
        EXPECT_EQ(World().PauseFlag, 0);
        EXPECT_EQ(Screen(), nullptr);
        bool resumed = false;
        for (const kit::SoundEvent& event : kit::PreviousFrameLog().sounds) {
            resumed |= event.kind == kit::SoundEventKind::Play && event.sound == World().hBgm[0] &&
                       !event.fromStart && event.value == 1;
        }
        EXPECT_TRUE(resumed);
        ReleaseAll();
        Frame();
    }
}

TEST_F(GameSystemTest, TitleDarkensForAboutTwoAndAHalfSecondsThenResets) {
    std::vector<std::string> log;
    OpenPause();
    new CProbeTask(World().pEnemyList, "enemy", &log);
    World().Score = 4000;
    World().HiScore = 150000;
    Press({kit::Key::Down});
    EXPECT_EQ(PressCountingSound(kit::Key::Z, World().hSeDecide), 1);
    EXPECT_FALSE(DrewText(kit::PreviousFrameLog(), "PLAY")) << "the menu vanishes at once";
    const int frames = 2 + FramesUntilTitle();
    EXPECT_NEAR(frames * World().OneFrameTime, 2.56f, 0.1f);
    EXPECT_EQ(World().PauseFlag, 0);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(World().pEnemyList->Count(), 0);
    EXPECT_EQ(World().Score, 0);
    EXPECT_EQ(World().HiScore, 150000);
}

TEST_F(GameSystemTest, GameOverClearsTheStageAndPlaysItsMusicOnce) {
    std::vector<std::string> log;
    new CProbeTask(World().pEnemyList, "enemy", &log);
    World().Score = 900;
    new CGameSystem(CGameSystem::kModeGameOver);
    bool playedOnce = false;
    for (const kit::SoundEvent& event : kit::CurrentFrameLog().sounds) {
        playedOnce |=
            event.kind == kit::SoundEventKind::Play && event.sound == World().hBgm[4] && event.value == 0;
    }
    EXPECT_TRUE(playedOnce);
    Frame();
    EXPECT_EQ(World().pEnemyList->Count(), 0);
    EXPECT_EQ(World().Score, 0);
    EXPECT_EQ(World().PauseFlag, 0);
}

TEST_F(GameSystemTest, GameOverHoldsSixSecondsUnlessZIsPressedAfresh) {
    const struct {
        const char* name;
        bool pressAfterRelease;
        float expectedSeconds;
    } cases[] = {
        {"Z held from the last shot throughout", false, 7.0f},
        {"Z released and pressed again at 1.7 s", true, 1.7f + 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold({kit::Key::Z});
        new CGameSystem(CGameSystem::kModeGameOver);
        int frames = 0;
        for (; frames < 100; ++frames) {
            Frame();
        }
        ASSERT_NE(Screen(), nullptr);
        if (c.pressAfterRelease) {
            ReleaseAll();
            Frame();
            Hold({kit::Key::Z});
            frames += 1;
        }
        frames += FramesUntilTitle();
        EXPECT_NEAR(frames * World().OneFrameTime, c.expectedSeconds, 0.1f);
        EXPECT_EQ(Screen(), nullptr);
        ReleaseAll();
        World().pSystemListList->Clear();
    }
}

} // namespace
