// The pause and game-over screens: opening and closing the pause, its menu, the slow fade to the
// title, and the game-over hold that only a fresh Z press shortens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "ProbeTask.h"
#include "flow/GameSystem.h"
#include "flow/Score.h"
#include "flow/Title.h"

namespace {

// The address only serves as a non-null pPlayer. No CPlayer stands behind it, so nothing a test
// runs may read or write through it.
CPlayer* FakePlayer() {
    static int somewhere;
    return reinterpret_cast<CPlayer*>(&somewhere);
}

// Tests here drive the screens with keys, one frame at a time, then read the world's state and the
// log of the frame just finished. What happens before the next Frame() is in the current log
// instead.
class GameSystemTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
    }
    void TearDown() override {
        // The fake pointer must go before the base tear-down, so that no clean-up there can take
        // it for a real player.
        World().pPlayer = nullptr;
        GameFixture::TearDown();
    }
    // Gives null for two screens as well as for none. The cast is unchecked: it relies on the list
    // holding nothing but CGameSystem tasks.
    static CGameSystem* Screen() {
        CTaskList* list = World().pGameSystemList;
        return list->Count() == 1 ? static_cast<CGameSystem*>(list->pSentinel->pNext) : nullptr;
    }
    // The music starts before P is pressed, so that the pause has something to stop. A failed
    // ASSERT leaves only this helper; the calling test runs on.
    void OpenPause() {
        World().pPlayer = FakePlayer();
        World().PlayBgm(0);
        Press({kit::Key::P});
        ASSERT_NE(Screen(), nullptr);
        ASSERT_EQ(World().PauseFlag, 1);
    }
    // Runs two frames, key down and then key up, and counts the sound in both. The key is up again
    // on return, so the next call is a fresh press even of the same key.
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
        // The limit makes a fade that never ends fail the caller's time check instead of hanging.
        // If a title is already there, the result is 0.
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
    // The rows depend on their order, since the cursor carries over: Up at 0 stays there silently,
    // Down moves to 1, a second Down stays at 1 silently, and Up returns to 0.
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
    // Z resumes because the cursor opens on PLAY. Both keys run in one world, so the second round
    // also shows that the pause can be opened again.
    for (kit::Key key : {kit::Key::Z, kit::Key::P}) {
        SCOPED_TRACE(kit::KeyName(key));
        OpenPause();
        Hold({key});
        Frame();
        EXPECT_EQ(World().PauseFlag, 0);
        EXPECT_EQ(Screen(), nullptr);
        bool resumed = false;
        for (const kit::SoundEvent& event : kit::PreviousFrameLog().sounds) {
            // A resume is a Play that does not start from the beginning; a restarted track would
            // not count.
            resumed |= event.kind == kit::SoundEventKind::Play && event.sound == World().hBgm[0] &&
                       !event.fromStart && event.value == 1;
        }
        EXPECT_TRUE(resumed);
        // Without a frame with the keys up, the next round's P might not count as a new press.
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
    // The 2 stands for the frames PressCountingSound ran after Z was chosen, which
    // FramesUntilTitle cannot see.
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
    // The constructor itself starts the music, so the event is looked for in the current log,
    // before any frame has run.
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
    // The expected time is the hold plus a fade of one second: 6 + 1 = 7 s untouched, or 1.7 + 1 =
    // 2.7 s when Z cuts the hold short.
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
        // Z goes down before the screen exists, as it would be for a player still shooting.
        Hold({kit::Key::Z});
        new CGameSystem(CGameSystem::kModeGameOver);
        int frames = 0;
        for (; frames < 100; ++frames) {
            Frame();
        }
        ASSERT_NE(Screen(), nullptr);
        if (c.pressAfterRelease) {
            // One frame must pass with Z up for the next press to be fresh. That frame is added to
            // the count here; the frame that sees the press is counted by FramesUntilTitle.
            ReleaseAll();
            Frame();
            Hold({kit::Key::Z});
            frames += 1;
        }
        frames += FramesUntilTitle();
        EXPECT_NEAR(frames * World().OneFrameTime, c.expectedSeconds, 0.1f);
        EXPECT_EQ(Screen(), nullptr);
        ReleaseAll();
        // A title left in the list would make the next case's FramesUntilTitle return 0 at once.
        World().pSystemListList->Clear();
    }
}

// The game-over picture shows the score the game ended with, after the stage and its score are
// cleared, in the menu's font and orange; "NEW RECORD" only when the game went past the high score
// it began under (a tie is not a record, nor is passing a saved score below the 100000 floor).
TEST_F(GameSystemTest, GameOverShowsTheFinalScoreAndANewRecord) {
    const struct {
        const char* name;
        int saved;   // the high-score file's value
        int earlier; // a game before this one, 0 for none
        int points;
        bool record;
    } cases[] = {
        {"below the high score", 100000, 0, 40000, false},
        {"past it", 100000, 0, 150000, true},
        {"equal to it", 120000, 0, 120000, false},
        {"past a saved score under the floor, but not the floor", 5000, 0, 100000, false},
        {"nothing scored", 100000, 0, 0, false},
        {"below the record a game before set", 100000, 150000, 120000, false},
        {"past the record a game before set", 100000, 150000, 160000, true},
    };
    // Points go in through CScore tasks of at most 10000, so 150000 takes fifteen and 0 takes
    // none. No frame runs before the game-over screen is made, so it must find the full score
    // already counted.
    const auto endGame = [](int points) {
        World().ClearAllButSystem(); // a new game starts from a reset
        for (int left = points; left > 0; left -= 10000) {
            new CScore(kit::Vec3{400.0f, 300.0f, 0.0f}, 0, std::min(left, 10000));
        }
        new CGameSystem(CGameSystem::kModeGameOver);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World().SavedHiScore = c.saved;
        // Applies the floor by hand: a saved 5000 gives a high score of 100000, so a game of
        // 100000 only ties it.
        World().HiScore = std::max(c.saved, 100000);
        // The earlier game raises the high score to 150000, so 120000 afterwards is no record and
        // 160000 is. Its screen is cleared because Screen() gives null when there are two.
        if (c.earlier > 0) {
            endGame(c.earlier);
            World().pGameSystemList->Clear();
        }
        endGame(c.points);
        Frames(2);
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(World().Score, 0);
        const std::string score = "SCORE:" + std::to_string(c.points);
        bool shown = false;
        for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
            // Both texts must have the menu's font and colour, but only the score sets the flag;
            // whether the record line belongs there is checked separately below.
            if (draw.kind == kit::DrawKind::Text && (draw.text == score || draw.text == "NEW RECORD")) {
                EXPECT_EQ(draw.handle, World().hFontMenu) << draw.text;
                EXPECT_EQ(draw.color, World().ColorMenu) << draw.text;
                shown |= draw.text == score;
            }
        }
        EXPECT_TRUE(shown) << score;
        EXPECT_EQ(DrewText(kit::PreviousFrameLog(), "NEW RECORD"), c.record);
        World().pGameSystemList->Clear();
    }
}

// The score and the record fade to black with the picture: the black comes last.
TEST_F(GameSystemTest, FinalScoreIsDrawnUnderTheFade) {
    new CGameSystem(CGameSystem::kModeGameOver);
    Frame();
    const std::vector<kit::DrawRecord>& draws = kit::PreviousFrameLog().draws;
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // drawn.
    ASSERT_FALSE(draws.empty());
    // Draws are logged in order, so the last one lies on top of the score.
    EXPECT_EQ(draws.back().handle, World().hImgBlack);
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "SCORE:0"));
}

} // namespace
