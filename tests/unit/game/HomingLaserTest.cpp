// Homing lasers: how the head steers and changes speed by type, the chain stepping into the head's
// path, the head used up by a hit, the chain eaten after a shield contact, and the end off screen.
#include <cmath>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "weapon/HomingLaser.h"
#include "weapon/HomingLaserList.h"

namespace {

constexpr float kDt = 0.0168f;

int FramesIn(float seconds) {
    return static_cast<int>(std::lround(seconds / kDt));
}

class HomingLaserTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        World().SoundOn = 0;
    }

    // The heroine's hit point on screen, placed directly.
    static void HeroineOnScreenAt(float x, float y) { World().PlayerHitScrPos = kit::Vec3{x, y, 0.5f}; }

    static CHomingLaserList* Fire(float x, float y, float angle, int segments, int type) {
        return new CHomingLaserList(kit::Vec3{x, y, 0.5f}, 1000.0f, angle, segments, type);
    }

    static void Pass() { World().pEnemyBulletList->Move(); }
    // A pass with the head put back at the centre first, so the laser stays on screen however
    // long it flies; its speed and turn schedules do not depend on where it is.
    static void PassHeldOnScreen(CHomingLaserList& laser) {
        laser.pHead->fPos = kit::Vec3{400.0f, 300.0f, 0.5f};
        Pass();
    }
    // Lasers, anchors and segments all live in the enemy bullet list.
    static int Tasks() { return World().pEnemyBulletList->Count(); }

    // The segments from the head back to the last follower.
    static std::vector<CHomingLaser*> Chain(const CHomingLaserList& laser) {
        std::vector<CHomingLaser*> chain;
        for (CHomingLaser* s = laser.pHead; s != laser.pAnchor; s = s->pNextSeg) {
            chain.push_back(s);
        }
        return chain;
    }

    static float Heading(const CHomingLaserList& laser) { return laser.pHead->HomingAngle; }
};

// The speed each type has after a given time of flight.
struct SpeedCase {
    int type;
    float seconds;
    float speed;
};

TEST_F(HomingLaserTest, EachTypeSlowsAndSpeedsUpOnItsSchedule) {
    const SpeedCase cases[] = {
        {0, 0.0f, 600.0f},  // the tight homer starts fast...
        {0, 0.25f, 100.0f}, // ...brakes to its floor within a quarter second...
        {0, 1.3f, 700.0f},  // ...and is back at top speed by 1.3 s
        {1, 0.0f, 200.0f},  // the straight shot starts slow...
        {1, 0.5f, 700.0f},  // ...and reaches top speed after half a second
        {2, 0.45f, 300.0f}, // the aimer holds its speed until it has aimed...
        {2, 1.0f, 700.0f},  // ...then speeds up
        {99, 2.0f, 600.0f}, // the steady homer never changes speed
        {7, 2.0f, 600.0f},  // nor does an unknown type
    };
    HeroineOnScreenAt(400.0f, 500.0f);
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.seconds << " s");
        World().pEnemyBulletList->Clear();
        CHomingLaserList* laser = Fire(400.0f, 300.0f, 0.0f, 3, c.type);
        for (int i = 0; i < FramesIn(c.seconds); ++i) {
            PassHeldOnScreen(*laser);
        }
        ASSERT_EQ(Tasks(), 5);
        EXPECT_FLOAT_EQ(laser->fSpeed, c.speed);
    }
}

// The heroine is kept a quarter turn off the head's heading, and the head at the centre so the laser
// stays on screen: each frame's turn is then the whole of that frame's turn step.
TEST_F(HomingLaserTest, TightHomerTurnsHardThenGentlyThenNotAtAll) {
    struct Window {
        float from, to; // seconds of flight
        float lo, hi;   // the turn per frame, degrees
    };
    const Window windows[] = {
        {0.0f, 0.01f, 9.99f, 10.0f}, // ten degrees on the first frame
        {0.0f, 0.6f, 3.9f, 10.0f},   // less and less while it brakes
        {0.62f, 1.3f, 2.0f, 2.0f},   // two degrees while it speeds up
        {1.3f, 3.3f, 0.0f, 2.0f},    // then a little less every frame...
        {3.32f, 4.0f, 0.0f, 0.0f},   // ...until it no longer turns
    };
    CHomingLaserList* laser = Fire(400.0f, 300.0f, 0.0f, 15, 0);
    std::vector<std::pair<float, float>> turns; // (age, turn)
    for (int frame = 0; frame < FramesIn(4.0f); ++frame) {
        const float before = Heading(*laser);
        const float side = (before + 90.0f) * 3.1415927f / 180.0f;
        HeroineOnScreenAt(400.0f + 200.0f * std::cos(side), 300.0f + 200.0f * std::sin(side));
        const float age = laser->fAge;
        PassHeldOnScreen(*laser);
        ASSERT_EQ(Tasks(), 17);
        turns.emplace_back(age, std::fabs(AngleBetween(Heading(*laser), before)));
    }
    for (const Window& w : windows) {
        for (const auto& [age, turn] : turns) {
            if (age >= w.from && age < w.to) {
                ASSERT_GE(turn, w.lo - 1e-3f) << "at " << age << " s";
                ASSERT_LE(turn, w.hi + 1e-3f) << "at " << age << " s";
            }
        }
    }
}

TEST_F(HomingLaserTest, AimerFliesStraightThenSnapsOntoTheHeroineOnce) {
    HeroineOnScreenAt(700.0f, 500.0f);
    CHomingLaserList* laser = Fire(100.0f, 100.0f, 0.0f, 15, 2);
    int snaps = 0;
    float aimed = 0.0f;
    for (int frame = 0; frame < FramesIn(1.2f); ++frame) {
        const float before = Heading(*laser);
        const bool aimingNow = laser->iHoming == 1;
        const kit::Vec3 from = laser->pHead->fPos;
        Pass();
        ASSERT_EQ(Tasks(), 17);
        if (Heading(*laser) != before) {
            ++snaps;
            ASSERT_TRUE(aimingNow);
            aimed = AimAt(from);
            EXPECT_GT(laser->fAge, 0.3f);
            EXPECT_FLOAT_EQ(Heading(*laser), aimed);
        }
    }
    EXPECT_EQ(snaps, 1);
    EXPECT_EQ(laser->iAimed, 1);
    EXPECT_FLOAT_EQ(Heading(*laser), aimed) << "it flew down the line it took";
}

TEST_F(HomingLaserTest, SteeringByTypeOverOneSecond) {
    struct Case {
        int type;
        bool turns;
    };
    const Case cases[] = {{0, true}, {1, false}, {99, true}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        World().pEnemyBulletList->Clear();
        HeroineOnScreenAt(400.0f, 550.0f); // below a laser fired to the right
        CHomingLaserList* laser = Fire(400.0f, 300.0f, 0.0f, 5, c.type);
        Pass();
        if (c.turns) {
            EXPECT_GT(AngleBetween(Heading(*laser), 0.0f), 0.0f) << "turns down toward her";
        }
        for (int i = 1; i < FramesIn(1.0f); ++i) {
            PassHeldOnScreen(*laser);
        }
        ASSERT_EQ(Tasks(), 7);
        EXPECT_EQ(Heading(*laser) != 0.0f, c.turns);
    }
}

TEST_F(HomingLaserTest, SteadyHomerSnapsOntoHerWhenSheLiesWithinItsStep) {
    HeroineOnScreenAt(400.0f + 300.0f * std::cos(0.1745329f), 300.0f + 300.0f * std::sin(0.1745329f));
    CHomingLaserList* laser = Fire(400.0f, 300.0f, 0.0f, 5, 99);
    Pass();
    EXPECT_NEAR(Heading(*laser), 10.0f, 1e-3f);
    EXPECT_NEAR(laser->ffFai, 10.0f, 1e-3f);
}

TEST_F(HomingLaserTest, EveryFollowerStepsIntoTheHeadsPath) {
    HeroineOnScreenAt(300.0f, 500.0f);
    CHomingLaserList* laser = Fire(500.0f, 200.0f, 0.0f, 15, 0);
    std::vector<kit::Vec3> path{laser->pHead->fPos};
    std::vector<float> headings{Heading(*laser)};
    for (int frame = 1; frame <= 25; ++frame) {
        Pass();
        path.push_back(laser->pHead->fPos);
        headings.push_back(Heading(*laser));
        const std::vector<CHomingLaser*> chain = Chain(*laser);
        ASSERT_EQ(chain.size(), 15u);
        // The first follower lies on the head; each further one a frame further back.
        for (int i = 1; i < 15; ++i) {
            const int back = std::max(frame - (i - 1), 0);
            ASSERT_FLOAT_EQ(chain[i]->fPos.x, path[back].x) << "frame " << frame << " follower " << i;
            ASSERT_FLOAT_EQ(chain[i]->fPos.y, path[back].y) << "frame " << frame << " follower " << i;
            ASSERT_FLOAT_EQ(chain[i]->HomingAngle, headings[std::max(frame - i, 0)]);
            ASSERT_EQ(chain[i]->iHitRect[0], static_cast<int>(chain[i]->fPos.x - 10.0f));
        }
    }
}

TEST_F(HomingLaserTest, OnlyTheHeadCanHitAndTheShieldKnowsItAsAReflectableHead) {
    CHomingLaserList* laser = Fire(400.0f, 300.0f, 30.0f, 15, 0);
    const std::vector<CHomingLaser*> chain = Chain(*laser);
    EXPECT_EQ(laser->iCanHit, 0);
    EXPECT_EQ(chain[0]->iCanHit, 1);
    EXPECT_EQ(chain[0]->iKind, 2);
    EXPECT_EQ(chain[0]->iReflectable, 1);
    for (size_t i = 1; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->iCanHit, 0);
    }
    EXPECT_EQ(laser->pAnchor->iCanHit, 0);
    EXPECT_EQ(Tasks(), 17) << "the laser, its anchor and fifteen segments";
}

TEST_F(HomingLaserTest, HeadHitLosesOneSegmentAndTheRestFliesOnHarmless) {
    HeroineOnScreenAt(400.0f, 500.0f);
    CHomingLaserList* laser = Fire(300.0f, 300.0f, 0.0f, 15, 1);
    for (int i = 0; i < 20; ++i) {
        Pass();
    }
    CHomingLaser* oldHead = laser->pHead;
    CHomingLaser* successor = oldHead->pNextSeg;
    const kit::Vec3 where = oldHead->fPos;
    oldHead->iHit = 1;
    Pass();
    EXPECT_EQ(Tasks(), 16);
    ASSERT_EQ(laser->pHead, successor);
    EXPECT_EQ(Chain(*laser).size(), 14u);
    EXPECT_GT(laser->pHead->fPos.x, where.x) << "the new head flies on from where the old one was";
    for (const CHomingLaser* segment : Chain(*laser)) {
        EXPECT_EQ(segment->iCanHit, 0);
    }
    for (int i = 0; i < 5; ++i) {
        Pass();
    }
    EXPECT_EQ(Chain(*laser).size(), 14u);
}

TEST_F(HomingLaserTest, ShieldContactEatsTheChainOneSegmentPerFrame) {
    CHomingLaserList* laser = Fire(300.0f, 300.0f, 0.0f, 15, 1);
    Pass();
    laser->pHead->iHit = 1;
    laser->pHead->iBreakChain = 1;
    for (int frame = 1; frame < 15; ++frame) {
        const kit::Vec3 headBefore = laser->pHead->fPos;
        Pass();
        ASSERT_EQ(Tasks(), 17 - frame) << "frame " << frame;
        EXPECT_EQ(laser->iBreakChain, 1);
        EXPECT_LE(laser->pHead->fPos.x, headBefore.x) << "no step forward while being eaten";
    }
    Pass();
    EXPECT_EQ(Tasks(), 0) << "the last segment, the anchor and the laser go together";
}

TEST_F(HomingLaserTest, EndsOnlyWhenTheWholeChainIsPastTheMargin) {
    // A straight 600 px/s laser fired right from x 810: the head is past 820 after one frame; the
    // first follower lies on the head, so the last of the fourteen followers leaves the muzzle on
    // the fourteenth frame.
    Fire(810.0f, 300.0f, 0.0f, 15, 7);
    for (int frame = 1; frame <= 13; ++frame) {
        Pass();
        ASSERT_EQ(Tasks(), 17) << "frame " << frame;
    }
    Pass();
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(HomingLaserTest, LaserWithoutSegmentsDrawsNothingAndEndsAtOnce) {
    CHomingLaserList* laser = Fire(400.0f, 300.0f, 0.0f, 0, 0);
    EXPECT_EQ(laser->pHead, laser->pAnchor);
    laser->pHead->iHit = 1; // a hit on the anchor changes nothing
    World().pEnemyBulletList->Draw();
    for (const kit::DrawRecord& draw : kit::CurrentFrameLog().draws) {
        EXPECT_NE(draw.handle, World().hImgLaser);
    }
    Pass();
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(HomingLaserTest, DrawsEverySegmentRotatedWithTheHeadOnTop) {
    World().hImgLaser = 77;
    HeroineOnScreenAt(400.0f, 550.0f);
    CHomingLaserList* laser = Fire(400.0f, 300.0f, 0.0f, 15, 0);
    for (int i = 0; i < 10; ++i) {
        Pass();
    }
    World().pEnemyBulletList->Draw();
    std::vector<kit::DrawRecord> sprites;
    for (const kit::DrawRecord& draw : kit::CurrentFrameLog().draws) {
        if (draw.kind == kit::DrawKind::ImageRotated && draw.handle == 77) {
            sprites.push_back(draw);
        }
    }
    ASSERT_EQ(sprites.size(), 15u);
    EXPECT_EQ(sprites.back().x1, std::trunc(laser->pHead->fPos.x));
    EXPECT_EQ(sprites.back().y1, std::trunc(laser->pHead->fPos.y));
    EXPECT_NEAR(sprites.back().angle, Heading(*laser) * 3.1415927f / 180.0f, 1e-5);
}

TEST_F(HomingLaserTest, FiringPlaysTheLaserSoundPannedToItsPlace) {
    World().SoundOn = 1;
    World().hSeHomingLaser01 = MakeSound("laser");
    Fire(100.0f, 300.0f, 0.0f, 15, 0);
    const kit::FrameLog& log = kit::CurrentFrameLog();
    EXPECT_EQ(CountSounds(log, kit::SoundEventKind::Play, World().hSeHomingLaser01), 1);
    bool panned = false;
    for (const kit::SoundEvent& event : log.sounds) {
        panned |= event.kind == kit::SoundEventKind::Pan && event.sound == World().hSeHomingLaser01 &&
                  event.value == PanFromX(100.0f);
    }
    EXPECT_TRUE(panned);
}

} // namespace
