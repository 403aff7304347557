// Continues: the CONTINUE? screen over the stopped play when the last life goes, its countdown, Z
// bringing the heroine back where she was with full lives and the score started again with the
// count of continues as its last digit, and X or the count running out leading to the game over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "PlayerFixture.h"
#include "flow/Continue.h"
#include "flow/GameSystem.h"
#include "flow/Script.h"

namespace {

// Brings the player to her last hit, then lets the CContinue task run on key presses or on time
// alone and reads the outcome from the world. DownToTheLastLife leaves Z held, so a test that
// wants to take a continue must release it, run a frame and press it afresh. PauseFlag is 1 while
// the screen is up and 0 once it has gone, whichever way it was left. The player object outlives
// the screen, so references to her stay good on both paths. The game over arrives later, as a
// CGameSystem in the same pGameSystemList that held the screen.
class ContinueTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The tests ask whether hBgm[0] is playing and count the plays of hSeReflect, so both need
        // real sound handles.
        GiveRealSounds();
        World().ContinuesAllowed = 3;
    }

    // A non-null result means exactly one screen is up: a second one in the list would give null
    // as well, and the ASSERT_NE checks would stop the test.
    static CContinue* Screen() {
        const std::vector<CContinue*> screens = TasksOf<CContinue>(*World().pGameSystemList);
        return screens.size() == 1 ? screens[0] : nullptr;
    }

    // Her last life goes with the fire button held, as it usually is.
    CPlayer& DownToTheLastLife() {
        CPlayer& player = SpawnAfterEntry();
        World().PlayBgm(0);
        Hold({kit::Key::Z});
        // It takes seven hits because full lives are iLife 6: six hits use them up and the seventh
        // is the one that opens the screen. The calls go straight to TakeHit, so no bullet or
        // collision is involved.
        for (int hit = 0; hit < 7; ++hit) {
            player.TakeHit();
        }
        return player;
    }

    // Kind, fill, colour and blend must all match on a single record, so another box in the frame
    // cannot pass for the panel.
    static bool DrewPanel(const kit::FrameLog& log) {
        for (const kit::DrawRecord& draw : log.draws) {
            if (draw.kind == kit::DrawKind::Box && draw.filled &&
                draw.color == kit::MakeColor(0x0B, 0x16, 0x24) && draw.blend == kit::BlendMode::Alpha &&
                draw.blendParam == 204) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ContinueTest, TheLastLifeStopsPlayUnderTheCountdown) {
    StartScript();
    World().pScript->SkipTo(300);
    CPlayer& player = DownToTheLastLife();
    const int clock = World().pScript->TimeCounter;
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(World().PauseFlag, 1);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 0);
    const kit::Vec3 where = player.fPos;
    // Thirty frames of 0.0168 s are about half a second, long enough for a running stage or a
    // falling player to show, yet short enough that the count still reads 9.
    Frames(30);
    EXPECT_EQ(World().pScript->TimeCounter, clock) << "the stage stands still";
    EXPECT_EQ(player.fPos.y, where.y) << "she does not fall yet";
    EXPECT_EQ(World().pPlayer, &player);
    const kit::FrameLog& log = kit::PreviousFrameLog();
    EXPECT_TRUE(DrewPanel(log));
    EXPECT_TRUE(DrewText(log, "CONTINUE?"));
    EXPECT_TRUE(DrewText(log, "9"));
    EXPECT_TRUE(DrewText(log, "3 CONTINUES LEFT"));
    EXPECT_TRUE(DrewText(log, "Z: CONTINUE    X: GIVE UP"));
}

TEST_F(ContinueTest, ZHeldFromPlayMustBePressedAgain) {
    DownToTheLastLife();
    // Z has been down since before the screen opened. If the screen looked at the key's state
    // instead of a new press, it would be gone within these frames and a continue would be spent
    // unasked.
    Frames(10);
    ASSERT_NE(Screen(), nullptr) << "the Z held in play takes no continue";
    ReleaseAll();
    Frame();
    Hold({kit::Key::Z});
    Frame();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(World().ContinuesTaken, 1);
}

TEST_F(ContinueTest, AContinueBringsHerBackWhereSheWasWithTheScoreStartedAgain) {
    StartScript();
    World().pScript->SkipTo(336); // enemies of the line at 340 are on stage when her last life goes
    World().AddScore(123456);
    ASSERT_EQ(World().HiScore, 123456);
    CPlayer& player = DownToTheLastLife();
    const kit::Vec3 where = player.fPos;
    const int clock = World().pScript->TimeCounter;
    const int enemies = World().pEnemyList->Count();
    // Without enemies on stage the later comparison of counts would be 0 against 0 and prove
    // nothing.
    ASSERT_GT(enemies, 0);
    // The release needs a frame of its own so that the screen sees Z up before it goes down again.
    ReleaseAll();
    Frame();
    Press({kit::Key::Z});
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(World().PauseFlag, 0);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 1) << "the music picks up again";
    EXPECT_EQ(player.iLife, 6);
    EXPECT_EQ(player.Dead, 0);
    EXPECT_EQ(World().pPlayer, &player);
    EXPECT_NEAR(player.fPos.x, where.x, 1.0f);
    EXPECT_NEAR(player.fPos.y, where.y, 1.0f);
    EXPECT_EQ(player.Invincible, 1) << "not hit again at once";
    EXPECT_EQ(World().Score, 1);
    EXPECT_EQ(World().HiScore, 123456);
    // One tick of slack covers the frame in which the key is pressed, when the stage may already
    // be moving again.
    EXPECT_NEAR(World().pScript->TimeCounter, clock, 1) << "the stage goes on from where it stood";
    EXPECT_EQ(World().pEnemyList->Count(), enemies);
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
    Frames(300);
    EXPECT_EQ(World().pGameSystemList->Count(), 0) << "she flies on";
}

// Every addition keeps the count in the last digit; a credit's own points still add up beneath it.
TEST_F(ContinueTest, TheLastDigitCountsTheContinuesWhateverIsAdded) {
    World().HiScore = 100000;
    World().AddScore(987);
    EXPECT_EQ(World().Score, 987) << "before a continue every point shows";
    World().TakeContinue();
    World().TakeContinue();
    // Taking a continue drops the 987 points, and from then on the score shown is the credit's own
    // points with the last digit replaced by 2. Adding 1, 1 and 5 makes 7 points, shown as 2; 3
    // more make 10, shown as 12. After 800 the credit has 911 points, shown as 912, and 99999 more
    // make 100910, shown as 100912.
    const struct {
        int added;
        int score;
    } additions[] = {{1, 2}, {1, 2}, {5, 2}, {3, 12}, {100, 112}, {1, 112}, {800, 912}, {99999, 100912}};
    for (const auto& a : additions) {
        World().AddScore(a.added);
        EXPECT_EQ(World().Score, a.score) << "after adding " << a.added;
        EXPECT_EQ(World().Score % 10, 2);
    }
    EXPECT_EQ(World().HiScore, 100912) << "the high score follows the score as always";
}

TEST_F(ContinueTest, EachContinueCountsUntilNoneAreLeft) {
    World().ContinuesAllowed = 2;
    CPlayer& player = DownToTheLastLife();
    for (int taken = 1; taken <= 2; ++taken) {
        ASSERT_NE(Screen(), nullptr) << "continue " << taken;
        ReleaseAll();
        Frame();
        Press({kit::Key::Z});
        // She scores nothing in this test, so the whole score is the count of continues.
        EXPECT_EQ(World().Score, taken);
        // These hits come right after a continue, while Invincible is still 1. The test relies on
        // direct TakeHit calls costing a life all the same, and on the same player object still
        // being the one in play.
        for (int hit = 0; hit < 7; ++hit) {
            player.TakeHit();
        }
    }
    EXPECT_EQ(Screen(), nullptr) << "no continues left: the game over comes";
    // The lambda watches for the game over task, and 600 is the most frames to wait, so a result
    // below it means the task did appear.
    const int frames =
        FramesUntil([] { return TasksOf<CGameSystem>(*World().pGameSystemList).size() == 1; }, 600);
    EXPECT_LT(frames, 600);
}

TEST_F(ContinueTest, TheCountRunsOutAfterTenSecondsIntoTheGameOver) {
    CPlayer& player = DownToTheLastLife();
    ReleaseAll();
    std::vector<int> shown;
    int ticks = 0;
    int frames = 0;
    // The limit of 1000 frames ends the loop if the count never runs out; the checks below then
    // fail instead of the test hanging.
    while (Screen() != nullptr && frames < 1000) {
        if (shown.empty() || shown.back() != Screen()->Count) {
            shown.push_back(Screen()->Count);
        }
        Frame();
        ticks += CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeReflect);
        ++frames;
    }
    EXPECT_EQ(shown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // At 0.0168 s a frame, ten seconds are 595.2 frames. The tolerance lets only 595 (9.996 s) or
    // 596 (10.013 s) through.
    EXPECT_NEAR(frames * 0.0168f, 10.0f, 0.02f);
    // One tick for each change of the number: ten numbers from 9 to 0 make nine changes, so
    // neither the opening nor the end of the count makes this sound.
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(World().PauseFlag, 0);
    EXPECT_EQ(World().ContinuesTaken, 0);
    EXPECT_EQ(player.Dead, 1) << "she goes down";
    const int fall =
        FramesUntil([] { return TasksOf<CGameSystem>(*World().pGameSystemList).size() == 1; }, 600);
    EXPECT_LT(fall, 600);
    EXPECT_EQ(TasksOf<CGameSystem>(*World().pGameSystemList)[0]->Mode, CGameSystem::kModeGameOver);
}

TEST_F(ContinueTest, XGivesUpAtOnce) {
    CPlayer& player = DownToTheLastLife();
    ReleaseAll();
    Frame();
    Press({kit::Key::X});
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(World().PauseFlag, 0);
    EXPECT_EQ(player.Dead, 1);
    EXPECT_EQ(World().ContinuesTaken, 0);
}

// No continues allowed, or a practice game: her last life brings the game over as it always has.
TEST_F(ContinueTest, WithoutContinuesTheLastLifeIsTheGameOver) {
    for (int practice = 0; practice <= 1; ++practice) {
        SCOPED_TRACE(practice == 1 ? "practice" : "continues = 0");
        // Each pass leaves only one reason for having no screen: first no continues are allowed in
        // a normal game, then three are allowed but it is a practice game.
        World().ContinuesAllowed = practice == 1 ? 3 : 0;
        CPlayer& player = SpawnAfterEntry();
        World().PracticePoint = practice;
        for (int hit = 0; hit < 7; ++hit) {
            player.TakeHit();
        }
        EXPECT_EQ(Screen(), nullptr);
        EXPECT_EQ(World().PauseFlag, 0);
        EXPECT_EQ(player.Dead, 1);
        // Clears the first pass's dead player and whatever came with her, so that the second pass
        // spawns into an empty stage.
        World().ClearAllButSystem();
    }
}

} // namespace
