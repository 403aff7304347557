// The side-winder missiles: the steering rule, the drop, ignition and curl onto the target, the hit
// and its bonus index, the lost missile's straight run off screen, the sweep through enemy bullets,
// and the smoke and explosion that end by themselves.
#include <cmath>

#include "LockOnFixture.h"
#include "effect/Bullet01.h"
#include "weapon/SideWinderEffect.h"
#include "weapon/SideWinderExplode.h"

namespace {

constexpr float kDt = 0.0168f;

class SideWinderTest : public LockOnFixture {
protected:
    // A missile from a point on screen at an enemy, carrying a lock as the sight's launch leaves it.
    static CSideWinder& Launch(CEnemy01& target, float x, float y, int slot = 0) {
        target.iLockNum += 1;
        return *new CSideWinder(&target, kit::Vec3{x, y, 0.5f}, slot);
    }
};

struct SteerCase {
    const char* name;
    float targetDx, targetDy; // where the target lies from the missile, pixels
    float turnStep;
    float heading;   // expected
    float speed;     // expected, from 800
    float stepAfter; // expected
};

// Heading 0, 800 pixels per second: on course it snaps onto the target and speeds up; off course it
// turns one step toward the target's side (a dead-astern target turns by +step).
TEST_F(SideWinderTest, SteeringSnapsOnCourseAndTurnsByOneStepOffCourse) {
    const float deg = 57.2957763671875f;
    const SteerCase cases[] = {
        {"ahead within the step", 100.0f, 5.0f, 9.0f, std::atan2(5.0f, 100.0f) * deg, 800.0f + 2500.0f * kDt,
         9.0f - 60.0f * kDt},
        {"ahead, the step floor is 3", 100.0f, 0.0f, 3.0f, 0.0f, 800.0f + 2500.0f * kDt, 3.0f},
        {"below, off course", 0.0f, 100.0f, 5.0f, 5.0f, 800.0f - 1000.0f * kDt, 5.0f + 90.0f * kDt},
        {"above, off course", 0.0f, -100.0f, 5.0f, -5.0f, 800.0f - 1000.0f * kDt, 5.0f + 90.0f * kDt},
        {"dead astern: a tie turns by +step", -100.0f, 0.0f, 5.0f, 5.0f, 800.0f - 1000.0f * kDt,
         5.0f + 90.0f * kDt},
        {"no step yet: the heading holds", 0.0f, 100.0f, 0.0f, 0.0f, 800.0f - 1000.0f * kDt, 90.0f * kDt},
    };
    CEnemy01& target = Enemy(440.0f, 300.0f);
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSideWinder& missile = Launch(target, 300.0f, 300.0f);
        missile.fPos = {300.0f, 300.0f, 0.5f};
        target.scrHitPos = {300.0f + c.targetDx, 300.0f + c.targetDy, 0.5f};
        missile.fTurnStep = c.turnStep;
        EXPECT_NEAR(missile.SteerMissile(0.0f, c.turnStep), c.heading, 1e-4f);
        EXPECT_NEAR(missile.fSpeed, c.speed, 1e-3f);
        EXPECT_NEAR(missile.fTurnStep, c.stepAfter, 1e-4f);
        missile.pTarget = nullptr;
        EXPECT_EQ(missile.SteerMissile(33.0f, 9.0f), 33.0f) << "a lost missile keeps its heading";
    }
}

// From her side of the screen at an enemy to the right: it drops for 0.3 s pointing away (left),
// ignites with one sound, curls round and strikes for 60, giving the lock back and leaving an
// explosion; its smoke stops running back.
TEST_F(SideWinderTest, DropsIgnitesCurlsRoundAndStrikes) {
    CEnemy01& target = Enemy(450.0f, 300.0f, kLargeGreen);
    const kit::Vec3 from = player_->scrHitPos;
    CSideWinder& missile = Launch(target, from.x, from.y, 3);
    EXPECT_EQ(missile.fHeading, 180.0f);
    EXPECT_GE(missile.fPos.x, from.x - 50.0f);
    EXPECT_LT(missile.fPos.x, from.x);
    const float dropSpeed = missile.fDropSpeed;
    EXPECT_GE(dropSpeed, 0.0f);
    EXPECT_LT(dropSpeed, 500.0f);

    float y = missile.fPos.y;
    for (int frame = 0; frame < 17; ++frame) {
        Frame();
        EXPECT_NEAR(missile.fPos.y - y, (dropSpeed + 30.0f * static_cast<float>(frame)) * kDt, 1e-3f);
        y = missile.fPos.y;
        EXPECT_EQ(missile.iIgnited, 0);
        EXPECT_EQ(World().pSideWinderSmoke->Count(), 0);
        EXPECT_EQ(CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeSideWinder), 0);
    }
    Frames(3);
    EXPECT_EQ(missile.iIgnited, 1);
    EXPECT_EQ(missile.fHeading, 180.0f) << "no steering before 0.4 s";
    EXPECT_GT(World().pSideWinderSmoke->Count(), 0);

    int frames = 0;
    while (World().pSideWinder->Count() > 0 && frames < 300) {
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, 120) << "it curls round within two seconds";
    EXPECT_FLOAT_EQ(target.fHP, 230.0f - 60.0f);
    EXPECT_EQ(target.iLockNum, 0);
    EXPECT_EQ(World().pSideWinderExplode->Count(), 1);
    for (const CSideWinderEffect* puff : TasksOf<CSideWinderEffect>(*World().pSideWinderSmoke)) {
        EXPECT_EQ(puff->fBackSpeed, 0.0f);
    }
}

TEST_F(SideWinderTest, AMissileAtATargetStraightAboveStartsHeadingRight) {
    CEnemy01& target = Enemy(440.0f, 300.0f);
    CSideWinder& missile = Launch(target, target.scrHitPos.x, 500.0f);
    EXPECT_EQ(missile.fHeading, 0.0f);
    EXPECT_GE(missile.fPos.x, target.scrHitPos.x);
}

// The kill's bonus index is the missile's slot on a 100-point enemy, else 0; the score pop-up
// multiplies by it (slot 7: 32 times).
TEST_F(SideWinderTest, AKillRecordsTheSlotAsBonusOnHundredPointEnemies) {
    struct Case {
        int type;
        int slot;
        int bonus;
        int score;
    };
    const Case cases[] = {{10, 7, 7, 32 * 100}, {10, 0, 0, 100}, {20, 7, 0, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " slot " << c.slot);
        World().Score = 0;
        CEnemy01& target = Enemy(440.0f, 300.0f, c.type);
        target.fHP = 10.0f;
        Launch(target, 300.0f, 300.0f, c.slot);
        FramesUntil([&] { return target.fHP <= 0.0f; }, 300);
        EXPECT_EQ(target.iBonusIndex, c.bonus);
        Frame();
        EXPECT_EQ(World().Score, c.score);
    }
}

// Three missiles at one enemy that the second one kills: the marker stays until then, and the
// third, lost, runs straight off screen, faster and faster.
TEST_F(SideWinderTest, TheMissileWhoseTargetIsGoneRunsStraightOffScreen) {
    CEnemy01& target = Enemy(450.0f, 300.0f, kLargeGreen);
    target.fHP = 100.0f;
    target.pLockOnTarget = new CEnemyLockOnTarget(&target, 0);
    for (int i = 0; i < 3; ++i) {
        Launch(target, 300.0f, 200.0f + 100.0f * static_cast<float>(i), i);
    }
    FramesUntil([&] { return target.fHP <= 0.0f; }, 300);
    ASSERT_LE(target.fHP, 0.0f);
    EXPECT_EQ(target.iLockNum, 1);
    EXPECT_NE(target.pLockOnTarget, nullptr) << "a lock is still carried";
    Frame(); // the enemy goes and releases the last missile
    ASSERT_EQ(World().pSideWinder->Count(), 1);
    CSideWinder& lost = *TasksOf<CSideWinder>(*World().pSideWinder)[0];
    EXPECT_EQ(lost.pTarget, nullptr);
    const float heading = lost.fHeading;
    const float age = lost.fAge;
    float speed = lost.fSpeed;
    int frames = 0;
    while (World().pSideWinder->Count() > 0 && frames < 300) {
        Frame();
        ++frames;
        if (World().pSideWinder->Count() == 0) {
            break;
        }
        EXPECT_EQ(lost.fHeading, heading);
        EXPECT_EQ(lost.fAge, age);
        EXPECT_NEAR(lost.fSpeed, std::min(speed + 2500.0f * kDt, 1650.0f), 1e-3f);
        speed = lost.fSpeed;
    }
    EXPECT_LT(frames, 300);
    // Its smoke stopped where it was on that frame, then drifted on with the scene from rest.
    for (const CSideWinderEffect* puff : TasksOf<CSideWinderEffect>(*World().pSideWinderSmoke)) {
        EXPECT_FLOAT_EQ(puff->fDriftX, -300.0f * kDt);
        EXPECT_EQ(puff->fBackSpeed, 0.0f);
    }
}

// A lost missile goes only once it is more than 41 pixels beyond the left, top or right edge, or
// below 841.
TEST_F(SideWinderTest, ALostMissileEndsBeyondItsMargins) {
    struct Case {
        float x, y, heading;
        bool gone;
    };
    const Case cases[] = {{-20.0f, 300.0f, 180.0f, true}, {-10.0f, 300.0f, 180.0f, false},
                          {820.0f, 300.0f, 0.0f, true},   {400.0f, -20.0f, 270.0f, true},
                          {400.0f, 820.0f, 90.0f, true},  {400.0f, 800.0f, 90.0f, false}};
    CEnemy01& target = Enemy(440.0f, 300.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        World().pSideWinder->Clear();
        CSideWinder& missile = Launch(target, 400.0f, 300.0f);
        missile.pTarget = nullptr;
        missile.fPos = {c.x, c.y, 0.5f};
        missile.fHeading = c.heading;
        missile.fSpeed = 1650.0f; // top speed: 27.7 pixels a frame
        Frame();
        EXPECT_EQ(World().pSideWinder->Count(), c.gone ? 0 : 1);
    }
}

TEST_F(SideWinderTest, AMissileWipesOutTheEnemyBulletsItTouches) {
    CEnemy01& target = Enemy(460.0f, 250.0f);
    CSideWinder& missile = Launch(target, 300.0f, 300.0f);
    CBullet01* touching = new CBullet01(kit::Vec3{missile.fPos.x + 5.0f, 300.0f, 0.5f}, 0.0f, 0.0f);
    CBullet01* apart = new CBullet01(kit::Vec3{missile.fPos.x + 60.0f, 300.0f, 0.5f}, 0.0f, 0.0f);
    Frame();
    EXPECT_EQ(touching->iHit, 1);
    EXPECT_EQ(apart->iHit, 0);
}

// A puff lives about 0.6 s and grows nine times its size a second; an explosion shows six frames of
// 0.04 s and coasts on.
TEST_F(SideWinderTest, SmokeAndExplosionsEndByThemselves) {
    CSideWinderEffect* puff = new CSideWinderEffect(kit::Vec3{400.0f, 300.0f, 0.5f}, 800.0f, 0.0f);
    CSideWinderExplode* blast = new CSideWinderExplode(kit::Vec3{400.0f, 300.0f, 0.5f}, 600.0f, 0.0f);
    int puffFrames = 0;
    int blastFrames = 0;
    float lastScale = puff->fScale;
    for (int frame = 1; frame <= 60; ++frame) {
        const bool puffAlive = World().pSideWinderSmoke->Count() > 0;
        const bool blastAlive = World().pSideWinderExplode->Count() > 0;
        Frame();
        if (puffAlive && World().pSideWinderSmoke->Count() > 0) {
            EXPECT_NEAR(puff->fScale - lastScale, 9.0f * kDt, 1e-4f);
            lastScale = puff->fScale;
        }
        puffFrames += puffAlive ? 1 : 0;
        blastFrames += blastAlive ? 1 : 0;
        if (blastAlive && World().pSideWinderExplode->Count() > 0) {
            EXPECT_NEAR(blast->fPos.x - 400.0f, 600.0f * kDt * static_cast<float>(frame), 1e-2f);
        }
    }
    EXPECT_EQ(puffFrames, 37); // 255 / 420 s
    EXPECT_EQ(blastFrames, 19);
}

} // namespace
