// The rescue: the CEO shield's timeline, the revival, the reflection step and the fade, the
// reflected shots and lasers, and the heroine's side of the event.
#include <cmath>

#include "EnemyFixture.h"
#include "effect/Bullet01.h"
#include "effect/Bullet02.h"
#include "enemy/EnemyFormation.h"
#include "player/Player.h"
#include "player/ShieldCEO.h"
#include "weapon/EnemyLockOnTarget.h"
#include "weapon/HomingLaserList.h"
#include "weapon/LockOn.h"
#include "weapon/LockOnSight.h"
#include "weapon/ReflectHomingLaser.h"
#include "weapon/ReflectHomingLaserList.h"
#include "weapon/ReflectShot.h"
#include "weapon/SideWinder.h"

namespace {

constexpr float kDt = 0.0168f;

class ShieldTest : public EnemyFixture {
protected:
    // The heroine downed at the centre during the event, with a fresh shield over her.
    CShieldCEO& ShieldOverHer() {
        player_ = new CPlayer();
        player_->eventflag = 1;
        player_->centerflag = 1;
        player_->iLife = -1;
        player_->EventDead = 1;
        player_->pShield = new CShieldCEO(player_);
        return *player_->pShield;
    }

    // A standing shield at the screen's centre.
    CShieldCEO& StandingShield() {
        CShieldCEO& shield = ShieldOverHer();
        shield.fTime = 11.5f;
        shield.pPlayer = nullptr;
        shield.scrPos = {400.0f, 300.0f, 0.5f};
        return shield;
    }

    static std::vector<CReflectShot*> ReflectShots() { return TasksOf<CReflectShot>(*World().pShotList); }

    CPlayer* player_ = nullptr;
};

// 0-5 s the portrait fades in, 5-10 s it bursts into light as the rescue music starts, 10-11 s she
// is revived a life a frame back to six and let go of the centre, then the shield stands.
TEST_F(ShieldTest, TheRescueRunsItsTimeline) {
    CShieldCEO& shield = ShieldOverHer();
    EXPECT_EQ(player_->OptionEnable, 0) << "C no longer deploys the options";
    World().PlayBgm(2);
    for (int i = 0; i < 100; ++i) {
        shield.Move();
    }
    EXPECT_EQ(shield.iImage, 0);
    EXPECT_EQ(shield.fAlpha, 192.0f) << "at most 192, reached after 1.6 s";
    EXPECT_LT(World().BgmVolume[2], 50.0f) << "the battle music fades";
    while (shield.fTime < 5.0f) {
        shield.Move();
    }
    shield.Move();
    EXPECT_EQ(shield.iImage, 1);
    EXPECT_EQ(World().BgmNo, 3);
    EXPECT_GT(shield.fScale, 1.0f);
    int frames = 0;
    while (shield.fTime < 10.0f && frames < 400) {
        shield.Move();
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 192.0f / 60.0f, 2 * kDt)
        << "the burst fades at 60 a second, then jumps to 10 s";
    std::vector<int> lives;
    while (shield.fTime < 11.0f) {
        shield.Move();
        lives.push_back(player_->iLife);
    }
    EXPECT_EQ((std::vector<int>(lives.begin(), lives.begin() + 8)),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 6}));
    EXPECT_EQ(player_->centerflag, 0);
    EXPECT_EQ(shield.fScale, 1.0f);
    EXPECT_EQ(player_->eventflag, 1) << "kept until the shield stands";
    shield.Move();
    EXPECT_EQ(player_->eventflag, 0);
    EXPECT_EQ(shield.iImage, 2);
    World().ScrollSpeed = -25.0f;
    for (int i = 0; i < 120; ++i) {
        shield.Move();
    }
    EXPECT_EQ(World().ScrollSpeed, -50.0f) << "the world scrolls faster, down to -50";
    EXPECT_EQ(shield.fAlpha, 192.0f);
}

struct ReflectCase {
    const char* name;
    float dx, dy; // from the shield's centre
    int kind;     // 0, 1 plain bullets; 2 a laser head
    int canHit, reflectable;
    bool caught;   // destroyed
    bool sentBack; // a copy comes back
};

// Bullets strictly inside the 90-pixel circle that can hit are destroyed and, when reflectable, sent
// back mirrored; the contact shows in the picture either way.
TEST_F(ShieldTest, TheShieldCatchesBulletsInsideItsCircle) {
    const ReflectCase cases[] = {
        {"reflectable, inside", 60.0f, 0.0f, 0, 1, 1, true, true},
        {"spinning star, inside", 0.0f, -60.0f, 1, 1, 1, true, true},
        {"not reflectable", 60.0f, 0.0f, 0, 1, 0, true, false},
        {"cannot hit", 60.0f, 0.0f, 0, 0, 1, false, false},
        {"on the circle", 90.0f, 0.0f, 0, 1, 1, false, false},
        {"outside", 120.0f, 0.0f, 0, 1, 1, false, false},
    };
    for (const ReflectCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShieldCEO& shield = StandingShield();
        CBullet& bullet = *new CBullet01(kit::Vec3{400.0f + c.dx, 300.0f + c.dy, 0.5f}, 0.0f, 0.0f);
        bullet.iKind = c.kind;
        bullet.iCanHit = c.canHit;
        bullet.iReflectable = c.reflectable;
        bullet.fVel[0] = -5.0f; // toward the shield from the right
        bullet.fVel[1] = 1.0f;
        const int sounds = CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, World().hSeReflect);
        shield.Move();
        EXPECT_EQ(bullet.iHit == 1, c.caught);
        EXPECT_EQ(shield.iImage, c.caught ? 3 : 2);
        EXPECT_EQ(ReflectShots().size(), c.sentBack ? 1u : 0u);
        EXPECT_EQ(CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, World().hSeReflect) - sounds,
                  c.sentBack ? 1 : 0);
        EXPECT_EQ(World().pShotSparkList->Count(), c.sentBack ? 5 : 0);
        if (c.sentBack) {
            const CReflectShot& shot = *ReflectShots()[0];
            EXPECT_EQ(shot.iKind, c.kind);
            // Mirrored about the line from the centre through the bullet.
            const float nx = c.dx / 60.0f, ny = c.dy / 60.0f;
            const float along = -5.0f * nx + 1.0f * ny;
            EXPECT_NEAR(shot.fVel[0], -5.0f - 2.0f * along * nx, 1e-5f);
            EXPECT_NEAR(shot.fVel[1], 1.0f - 2.0f * along * ny, 1e-5f);
        }
        World().ClearAllButSystem();
    }
}

// A bullet flying in is caught on its first frame strictly inside; a laser head comes back as a
// reflected laser.
TEST_F(ShieldTest, ABulletFlyingInIsCaughtOnItsFirstFrameInside) {
    CShieldCEO& shield = StandingShield();
    CBullet& bullet = *new CBullet01(kit::Vec3{500.0f, 300.0f, 0.5f}, 300.0f, 180.0f);
    bullet.iReflectable = 1;
    int frames = 0;
    while (bullet.iHit == 0 && frames < 100) {
        World().pEnemyBulletList->Move();
        shield.Move();
        ++frames;
    }
    EXPECT_LT(bullet.fPos.x, 490.0f);
    EXPECT_GE(bullet.fPos.x, 490.0f - 300.0f * kDt);
    ASSERT_EQ(ReflectShots().size(), 1u);
    EXPECT_GT(ReflectShots()[0]->fVel[0], 0.0f) << "sent back the way it came";

    new CHomingLaserList(kit::Vec3{450.0f, 300.0f, 0.5f}, 600.0f, 180.0f, 15, 1);
    shield.Move();
    EXPECT_EQ(TasksOf<CReflectHomingLaserList>(*World().pShotList).size(), 1u);
}

// Told to end, it fades at 40 a second while still catching bullets, then goes and lets her know.
TEST_F(ShieldTest, AnEndedShieldFadesCatchingBulletsThenGoes) {
    CShieldCEO& shield = ShieldOverHer();
    shield.fTime = 20.0f;
    shield.fAlpha = 192.0f;
    shield.End = 1;
    shield.scrPos = player_->scrHitPos;
    new CBullet01(kit::Vec3{player_->scrHitPos.x + 10.0f, player_->scrHitPos.y, 0.5f}, 0.0f, 0.0f);
    World().pShieldCEOList->Move();
    EXPECT_EQ(shield.iImage, 3);
    EXPECT_NEAR(shield.fAlpha, 192.0f - 40.0f * kDt, 1e-3f);
    int frames = 1;
    while (World().pShieldCEOList->Count() > 0 && frames < 600) {
        World().pShieldCEOList->Move();
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 192.0f / 40.0f, 2 * kDt);
    EXPECT_EQ(player_->pShield, nullptr);
}

// Downed at the centre, she is given the shield between five and six seconds after her fall; her
// death ends it.
TEST_F(ShieldTest, TheHeroineGetsHerShieldFiveSecondsAfterHerFallAndEndsItAtHerDeath) {
    player_ = new CPlayer();
    player_->fEntryTime = 1.0f;
    player_->eventflag = 1;
    player_->centerflag = 1;
    player_->iLife = 0;
    player_->TakeHit();
    EXPECT_EQ(player_->EventDead, 1) << "her last life during the event downs her";
    EXPECT_EQ(player_->Dead, 0);
    int frames = 0;
    while (player_->pShield == nullptr && frames < 600) {
        player_->Move();
        ++frames;
    }
    EXPECT_GT(player_->fEventDeadTime, 5.0f);
    EXPECT_LT(player_->fEventDeadTime, 5.0f + 2 * kDt);
    EXPECT_EQ(player_->fPos.x, 398.0f) << "pulled to the centre";
    CShieldCEO* shield = player_->pShield;
    player_->Dead = 1;
    player_->Move();
    EXPECT_EQ(shield->End, 1);
    EXPECT_EQ(player_->pShield, nullptr);
}

TEST_F(ShieldTest, AReflectedStarSpinsAndStrikesOnlyTheFirstEnemyItTouches) {
    CEnemy01* first = Spawn(400.0f, 300.0f, 30, 0);
    CEnemy01* second = Spawn(400.0f, 300.0f, 30, 0);
    CReflectShot* star =
        new CReflectShot(kit::Vec3{first->scrHitPos.x - 100.0f, first->scrHitPos.y, 0.5f}, 5.0f, 0.0f, 1);
    CReflectShot* round = new CReflectShot(kit::Vec3{100.0f, 100.0f, 0.5f}, 0.0f, 0.0f, 0);
    World().Score = 0;
    World().pShotList->Move();
    EXPECT_NEAR(star->fRot, 720.0f * kDt, 1e-4f);
    EXPECT_EQ(round->fRot, 0.0f);
    int frames = 1;
    while (World().pShotList->Count() > 1 && frames < 100) {
        World().pShotList->Move();
        ++frames;
    }
    EXPECT_EQ(first->fHP, 230.0f - 20.0f);
    EXPECT_EQ(second->fHP, 230.0f);
    EXPECT_EQ(World().Score, 5);
    EXPECT_EQ(World().pShotSparkList->Count(), 5);
}

// The points of a hit count toward a record like any others.
TEST_F(ShieldTest, TheFivePointsOfAReflectedHitCanSetARecord) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 30, 0);
    new CReflectShot(kit::Vec3{enemy->scrHitPos.x - 50.0f, enemy->scrHitPos.y, 0.5f}, 5.0f, 0.0f, 0);
    World().Score = 0;
    World().HiScore = 3;
    for (int frames = 0; World().pShotList->Count() > 0 && frames < 100; ++frames) {
        World().pShotList->Move();
    }
    EXPECT_EQ(World().HiScore, 5);
    EXPECT_EQ(World().NewRecordFlag, 1);
}

// A reflected laser flies straight, 200 pixels a second rising to 700 in half a second, and its head
// damages every enemy it passes through on every frame of contact, without being used up.
TEST_F(ShieldTest, AReflectedLaserFliesStraightAndBurnsThroughEnemies) {
    CEnemy01* big = Spawn(400.0f, 300.0f, 30, 0);
    const kit::Vec3 start{big->scrHitPos.x - 150.0f, big->scrHitPos.y, 0.5f};
    CReflectHomingLaserList* laser = new CReflectHomingLaserList(start, kit::Vec3{3.0f, 0.0f, 0.0f});
    EXPECT_EQ(laser->fSpeed, 200.0f);
    World().Score = 0;
    int contact = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float hp = big->fHP;
        World().pShotList->Move();
        contact += big->fHP < hp ? 1 : 0;
        if (big->fHP < hp) {
            EXPECT_EQ(hp - big->fHP, 20.0f);
        }
    }
    EXPECT_EQ(laser->fSpeed, 700.0f);
    EXPECT_EQ(laser->pHead->HomingAngle, 0.0f);
    EXPECT_EQ(laser->pHead->fPos.y, start.y);
    EXPECT_GT(contact, 3);
    EXPECT_EQ(World().Score, 5 * contact);
}

// In the middle of the event everything is out at once: the boss with a lock, a missile and its
// marker, the shield, a reflected laser in the boss's body on the frame its stage ends, formations.
// The frame and then a reset of the world leave nothing behind (the sanitizer build runs this).
TEST_F(ShieldTest, AResetInTheMiddleOfTheEventLeavesNothingBehind) {
    CShieldCEO& shield = ShieldOverHer();
    shield.fTime = 20.0f;
    shield.fAlpha = 192.0f;
    CEnemy01* boss = Spawn(0.0f, 0.0f, 45, 0);
    boss->iPattern = boss->pMove->iPattern = 104;
    boss->fPos = {440.0f, 300.0f, 410.0f};
    boss->UpdateScreenPos();
    boss->fHP = 10.0f;
    boss->iLockNum = 2;
    CLockOn* lock = new CLockOn(boss, player_->pSight, 0);
    player_->pSight->pLockOnSlot[0] = lock;
    boss->pLockOnTarget = new CEnemyLockOnTarget(boss, 0);
    new CSideWinder(boss, player_->scrHitPos, 1);
    new CReflectHomingLaserList(boss->scrHitPos, kit::Vec3{1.0f, 0.0f, 0.0f});
    new CEnemyFormation(kit::Vec3{-1.0f, 0.0f, 0.0f}, 12, 1, 16, 0, 0);
    Frame();
    EXPECT_EQ(boss->iPattern, 109) << "the laser's 20 took it into its last stand";
    EXPECT_EQ(shield.End, 1);
    EXPECT_EQ(boss->iLockNum, 0);
    for (const CSideWinder* missile : TasksOf<CSideWinder>(*World().pSideWinder)) {
        EXPECT_EQ(missile->pTarget, nullptr);
    }
    World().ClearAllButGameSystem();
    EXPECT_EQ(World().AllObjCount(), 0);
}

TEST_F(ShieldTest, AReflectedLaserBornOffScreenEndsAtOnce) {
    new CReflectHomingLaserList(kit::Vec3{-100.0f, 300.0f, 0.5f}, kit::Vec3{-3.0f, 0.0f, 0.0f});
    EXPECT_EQ(World().pShotList->Count(), 17);
    World().pShotList->Move();
    EXPECT_EQ(World().pShotList->Count(), 0);
}

} // namespace
