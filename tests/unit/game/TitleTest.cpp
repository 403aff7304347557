// The title screen: the splash schedule, Z skipping through it, the blinking prompt, the menu and
// what START and EXIT lead to.
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"
#include "ProbeTask.h"
#include "flow/Title.h"
#include "scene/Opening.h"

namespace {

// Drives the title one frame at a time and reads back its timer, picture, opacity and cursor,
// along with the text and sounds logged for the frame just run. Tests of the splash start from a
// new title, while tests of the menu go through OpenMenu first. Frame counts become seconds
// through OneFrameTime, so the checks follow the world's own clock. The last two tests run until
// the loop ends or the first system task is no longer the title.
class TitleTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
    }
    // The count guards the cast: an empty list, or one with a second task, gives null. The cast
    // itself checks no type, so the one task must be the title; once the opening may have taken
    // its place, use dynamic_cast as the START test does.
    static CTitle* TheTitle() {
        CTaskList* list = World().pSystemListList;
        return list->Count() == 1 ? static_cast<CTitle*>(list->pSentinel->pNext) : nullptr;
    }
    void RunUntil(float time) {
        // Whole frames run, so the timer stops up to one frame past `time`. It is never turned
        // back, so checkpoints must come in rising order. The guard ends the wait after 5000
        // frames, about 84 seconds.
        for (int guard = 0; TheTitle()->Timer < time && guard < 5000; ++guard) {
            Frame();
        }
    }
    // Presses Z and counts the sounds `sound` made over the press.
    int PressCountingSound(kit::Key key, int sound) {
        Hold({key});
        Frame();
        int count = CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, sound);
        ReleaseAll();
        Frame();
        return count + CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, sound);
    }
    void OpenMenu() {
        new CTitle();
        Frame();
        // Three presses step through the pictures and the fourth opens the menu.
        for (int i = 0; i < 4; ++i) {
            Press({kit::Key::Z});
        }
        ASSERT_EQ(TheTitle()->MenuShown, 1);
    }
};

TEST_F(TitleTest, ConstructionResetsTheStageButKeepsTheHighScore) {
    std::vector<std::string> log;
    new CProbeTask(World().pEnemyList, "enemy", &log);
    World().Score = 500;
    World().HiScore = 200000;
    new CTitle();
    EXPECT_EQ(World().pEnemyList->Count(), 0);
    EXPECT_EQ(World().Score, 0);
    EXPECT_EQ(World().HiScore, 200000);
    EXPECT_EQ(World().AllObjCount(), 1);
}

TEST_F(TitleTest, SplashRunsItsScheduleWithoutKeys) {
    new CTitle();
    // Alpha 0 is the picture in full view. A fade of 255 in one second moves about 4.3 a frame, so
    // the tolerance of 5 allows for RunUntil stopping a frame late.
    const struct {
        float time;
        int scene;
        float alpha;
    } checkpoints[] = {
        {0.5f, 0, 127.5f}, {1.5f, 0, 0.0f},  {6.5f, 0, 0.0f},    {7.5f, 0, 127.5f},  {8.5f, 1, 255.0f},
        {9.5f, 1, 127.5f}, {10.5f, 1, 0.0f}, {16.5f, 1, 127.5f}, {17.5f, 2, 255.0f}, {19.5f, 2, 0.0f},
    };
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.time);
        RunUntil(c.time);
        EXPECT_EQ(TheTitle()->Scene, c.scene);
        EXPECT_NEAR(TheTitle()->Alpha, c.alpha, 5.0f);
        EXPECT_FALSE(DrewText(kit::PreviousFrameLog(), "Press Z Key"));
    }
}

TEST_F(TitleTest, PressZKeyBlinksEveryHalfSecond) {
    new CTitle();
    // The samples fall 0.3 and 0.8 into a second, well away from the switches at .0 and .5, so a
    // frame's overshoot can't change the answer.
    const struct {
        float time;
        bool shown;
    } checkpoints[] = {{20.3f, true}, {20.8f, false}, {21.3f, true}, {21.8f, false}};
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.time);
        RunUntil(c.time);
        EXPECT_EQ(DrewText(kit::PreviousFrameLog(), "Press Z Key"), c.shown);
    }
}

TEST_F(TitleTest, EachZPressSkipsToTheNextPictureAndTheFourthOpensTheMenu) {
    new CTitle();
    Frames(10);
    const struct {
        int scene;
        float timer;
    } steps[] = {{0, 2.0f}, {1, 11.0f}, {2, 20.0f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.timer);
        Press({kit::Key::Z});
        EXPECT_EQ(TheTitle()->Scene, step.scene);
        EXPECT_EQ(TheTitle()->Alpha, 0.0f) << "a skipped-to picture shows at once";
        // The timer runs on through the press and the release: after the first skip it reads 2.0 +
        // 2 * 0.0168 = 2.0336.
        EXPECT_NEAR(TheTitle()->Timer, step.timer + 2 * World().OneFrameTime, 1e-3f);
        EXPECT_EQ(TheTitle()->MenuShown, 0);
    }
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "Press Z Key"));
    EXPECT_EQ(PressCountingSound(kit::Key::Z, World().hSeReflect), 1);
    EXPECT_EQ(TheTitle()->MenuShown, 1);
    Frame();
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "START"));
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "EXIT"));
}

TEST_F(TitleTest, HoldingZSkipsOnlyOnce) {
    new CTitle();
    Frames(10);
    Hold({kit::Key::Z});
    Frames(200);
    EXPECT_EQ(TheTitle()->Scene, 0);
    // 200 frames bring the timer to 2.0 + 3.36 = 5.36, still in the first picture. A second skip
    // would have put it at 11 or later.
    EXPECT_NEAR(TheTitle()->Timer, 2.0f + 200 * World().OneFrameTime, 1e-2f);
}

TEST_F(TitleTest, HeldCursorKeysMoveOnceWithOneSoundEach) {
    OpenMenu();
    const struct {
        kit::Key key;
        int cursor;
    } moves[] = {{kit::Key::Down, 1}, {kit::Key::Down, 1}, {kit::Key::Up, 0}};
    for (const auto& move : moves) {
        const int before = TheTitle()->Cursor;
        Hold({move.key});
        int sounds = 0;
        for (int i = 0; i < 30; ++i) {
            Frame();
            sounds += CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeReflect);
        }
        ReleaseAll();
        Frame();
        EXPECT_EQ(TheTitle()->Cursor, move.cursor);
        EXPECT_EQ(sounds, before != move.cursor ? 1 : 0);
    }
}

TEST_F(TitleTest, ExitFadesToBlackEndsTheRunAndSavesTheHighScore) {
    OpenMenu();
    Press({kit::Key::Down});
    World().HiScore = 777777;
    EXPECT_EQ(PressCountingSound(kit::Key::Z, World().hSeDecide), 1);
    // The press above has already run two frames of the fade.
    int frames = 2;
    while (Frame()) {
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NEAR(frames * World().OneFrameTime, 1.0f, 0.1f);
    EXPECT_EQ(World().QuitFlag, 1);
    EXPECT_EQ(World().pSystemListList->Count(), 0);

    delete g_pWorld;
    g_pWorld = nullptr;
    int saved = 0;
    ASSERT_TRUE(CHiScoreFile(ScorePath(), "").Read(&saved));
    EXPECT_EQ(saved, 777777);
    // The new world gets a file of its own, apart from the one just checked.
    g_pWorld = new CWorld; // for the fixture's tear-down
    g_pWorld->HiScoreFile = CHiScoreFile((Scratch() / "other.dat").string(), "");
}

TEST_F(TitleTest, StartFadesToBlackAndHandsOverToTheOpening) {
    OpenMenu();
    Press({kit::Key::Z});
    ASSERT_EQ(TheTitle()->Decided, 1);
    // The press's two frames go uncounted here; their 0.0336 seconds fit in the tolerance.
    int frames = 0;
    while (dynamic_cast<CTitle*>(World().pSystemListList->pSentinel->pNext) != nullptr) {
        Frame();
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NEAR(frames * World().OneFrameTime, 1.0f, 0.1f);
    EXPECT_NE(dynamic_cast<COpening*>(World().pSystemListList->pSentinel->pNext), nullptr);
    EXPECT_EQ(World().pBackGroundList->Count(), 1);
    EXPECT_EQ(World().QuitFlag, 0);
}

} // namespace
