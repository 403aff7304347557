// The opening: what it puts on stage, its timeline (fade, scroll, bursts, blow-up, take-off,
// banners) and the hand-over to play after about 21 seconds.
#include <gtest/gtest.h>

#include <typeinfo>

#include "GameFixture.h"
#include "effect/BackGround.h"
#include "enemy/Enemy01.h"
#include "flow/Script.h"
#include "flow/System.h"
#include "player/Player.h"
#include "player/PlayerCEOOP.h"
#include "player/PlayerEntry.h"
#include "player/PlayerShot.h"
#include "scene/Opening.h"

namespace {

// Runs the opening frame by frame in a real world and checks the lists, the script and the sounds
// at chosen moments of its clock. The fixture builds the opening and a background, RunUntil
// advances frames to a given time, and CountOf tells which tasks are in a list by then. Through
// the opening the script is held and no player exists; the hand-over creates both the player and
// the system task and lets the script go. Times are reached in whole frames, so a check can come
// up to a frame late.
template <typename T> int CountOf(const CTaskList* list) {
    int count = 0;
    // The list is a ring closed by its sentinel, so an empty one ends the loop at once and counts
    // 0.
    for (const CTask* task = list->pSentinel->pNext; task != list->pSentinel; task = task->pNext) {
        // typeid compares the exact class, so an object of a class derived from T isn't counted.
        count += typeid(*task) == typeid(T) ? 1 : 0;
    }
    return count;
}

class OpeningTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
        // The shot sound gets a handle of its own, by which the bursts are counted.
        World().hSeShot = MakeSound("shot");
        opening_ = new COpening();
        new CBackGround();
    }
    // Frames until the opening's clock passes `time`; false if the opening ended first.
    bool RunUntil(float time) {
        for (int guard = 0; guard < 3000; ++guard) {
            // This comes before the clock is read: once the opening has left the list, opening_
            // may no longer point to a live task.
            if (CountOf<COpening>(World().pSystemListList) == 0) {
                return false;
            }
            if (opening_->fTime >= time) {
                return true;
            }
            Frame();
        }
        return false;
    }
    COpening* opening_ = nullptr;
};

TEST_F(OpeningTest, PutsTheStageInPlaceHeldAndSeeded) {
    EXPECT_EQ(CountOf<CEnemy01>(World().pEnemyList), 6);
    EXPECT_EQ(CountOf<CPlayerCEOOP>(World().pPlayerList), 1);
    ASSERT_NE(World().pScript, nullptr);
    EXPECT_EQ(World().pScript->Hold, 1);
    EXPECT_EQ(World().ScrollSpeed, 0.0f);
    EXPECT_EQ(World().BgmNo, 0);
    EXPECT_EQ(CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, World().hBgm[0]), 1);
    for (const CTask* t = World().pEnemyList->pSentinel->pNext; t != World().pEnemyList->pSentinel;
         t = t->pNext) {
        EXPECT_EQ(static_cast<const CEnemy01*>(t)->iPattern, 900);
    }
}

TEST_F(OpeningTest, EveryGameRepeatsTheSameRandomSequence) {
    SeedRand(5);
    const unsigned int seeded = RandState();
    // Two draws move the state away from the seed's, so the match below shows that building an
    // opening seeds it again, with 5.
    Rand();
    Rand();
    new COpening();
    EXPECT_EQ(RandState(), seeded);
}

TEST_F(OpeningTest, TheTimelineFadesScrollsAndHoldsTheScript) {
    const struct {
        float time;
        float alpha;
        float scroll; // checked until the take-off takes the scroll over
    } checkpoints[] = {
        {0.5f, 127.5f, 0.0f}, {1.5f, 0.0f, 0.0f}, {2.1f, 0.0f, -50.0f}, {2.9f, 0.0f, -100.0f},
        {4.0f, 0.0f, -50.0f}, {5.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f},  {16.0f, 0.0f, 0.0f},
    };
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(RunUntil(c.time));
        // The tolerances here and below leave room for RunUntil stopping a frame past the
        // checkpoint.
        EXPECT_NEAR(opening_->fAlpha, c.alpha, 5.0f);
        if (c.time < 14.0f) {
            EXPECT_NEAR(World().ScrollSpeed, c.scroll, 10.0f);
        }
        EXPECT_EQ(World().pScript->Hold, 1);
        EXPECT_EQ(World().pScript->TimeCounter, 0);
    }
}

TEST_F(OpeningTest, TwoBurstsOfHarmlessShotsFromTheLeft) {
    ASSERT_TRUE(RunUntil(10.9f));
    int lower = 0, upper = 0;
    while (opening_->fTime < 13.0f) {
        Frame();
        // Frame() has already begun a new log, so the sounds of the frame just run are in the
        // previous one.
        const int plays = CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeShot);
        (opening_->fTime < 12.0f ? lower : upper) += plays;
        for (const CTask* t = World().pShotList->pSentinel->pNext; t != World().pShotList->pSentinel;
             t = t->pNext) {
            const auto* shot = static_cast<const CPlayerShot*>(t);
            EXPECT_EQ(shot->NoHit, 1);
            // From 12 s on every shot in the list must be high up, so the low burst's shots have
            // to be gone by then.
            EXPECT_TRUE(opening_->fTime < 12.0f ? shot->fPos.y >= 455.0f : shot->fPos.y <= 200.0f);
        }
    }
    // A burst every third frame at 0.0168 s, through each half-second window.
    EXPECT_GE(lower, 9);
    // Half a second is about 29.8 frames, and every third of them gives 9 or 10 bursts, depending
    // on where the window falls.
    EXPECT_LE(lower, 10);
    EXPECT_GE(upper, 9);
    EXPECT_LE(upper, 10);
    EXPECT_EQ(World().Score, 0);
}

TEST_F(OpeningTest, EnemiesBlowUpAt13WithoutScoreAndTheTakeOffFollows) {
    ASSERT_TRUE(RunUntil(12.99f));
    EXPECT_EQ(CountOf<CEnemy01>(World().pEnemyList), 6);
    ASSERT_TRUE(RunUntil(14.0f));
    // The opening has let go of its enemies by now; their tasks get three more frames to leave the
    // list.
    for (CEnemy01* enemy : opening_->pEnemy) {
        EXPECT_EQ(enemy, nullptr);
    }
    Frames(3);
    EXPECT_EQ(CountOf<CEnemy01>(World().pEnemyList), 0);
    EXPECT_EQ(World().Score, 0);
    EXPECT_EQ(World().pScoreList->Count(), 0);
    EXPECT_EQ(CountOf<CPlayerEntry>(World().pPlayerList), 0);
    ASSERT_TRUE(RunUntil(14.5f));
    Frame();
    EXPECT_EQ(CountOf<CPlayerEntry>(World().pPlayerList), 1);
    EXPECT_EQ(opening_->EntryStarted, 1);
    // One frame past 14.5 would be only about 14.52, so the take-off has moved the clock forward
    // to 15 or later.
    EXPECT_GE(opening_->fTime, 15.0f);
}

TEST_F(OpeningTest, BannersAfter18AndTheHandOverAfterAbout21Seconds) {
    ASSERT_TRUE(RunUntil(17.99f));
    EXPECT_EQ(World().pEndingPctList->Count(), 0);
    ASSERT_TRUE(RunUntil(18.05f));
    EXPECT_EQ(World().pEndingPctList->Count(), 2);
    EXPECT_EQ(World().pPlayer, nullptr);
    int frames = 0;
    while (CountOf<COpening>(World().pSystemListList) == 1) {
        Frame();
        ASSERT_LT(++frames, 500);
    }
    // The end time is worked out from the frames counted, as the opening is gone: from 18.05 to 21
    // is about 176 frames of 0.0168 s, and the 0.1 allows some 6 either way.
    const float endedAt = 18.05f + static_cast<float>(frames) * World().OneFrameTime;
    EXPECT_NEAR(endedAt, 21.0f, 0.1f);
    ASSERT_NE(World().pPlayer, nullptr);
    EXPECT_EQ(CountOf<CSystem>(World().pSystemListList), 1);
    EXPECT_EQ(CountOf<CPlayer>(World().pPlayerList), 1);
    ASSERT_NE(World().pScript, nullptr);
    EXPECT_EQ(World().pScript->Hold, 0);
    // The counter stood at 0 while the script was held, so any count now shows it running.
    Frames(20);
    EXPECT_GT(World().pScript->TimeCounter, 0);
}

TEST_F(OpeningTest, AWorldTornDownMidOpeningStartsNoPlay) {
    ASSERT_TRUE(RunUntil(5.0f));
    // Clearing the list removes the opening without its hand-over: no player, no system task, and
    // the script stays held.
    World().pSystemListList->Clear();
    EXPECT_EQ(World().pPlayer, nullptr);
    EXPECT_EQ(World().pSystemListList->Count(), 0);
    EXPECT_EQ(World().pScript->Hold, 1);
}

} // namespace
