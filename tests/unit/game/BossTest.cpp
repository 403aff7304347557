// The timeline patterns: 100 and 101 for any enemy, and the final boss's stages 102 to 109 with
// their windows, waves, the heroine's event and the changes of stage.
#include <cmath>
#include <vector>

#include "EnemyFixture.h"
#include "enemy/EnemyFormation.h"
#include "enemy/EnemyGauge.h"
#include "player/Player.h"
#include "player/ShieldCEO.h"
#include "weapon/LockOn.h"
#include "weapon/LockOnSight.h"

namespace {

constexpr float kDt = 0.0168f;

class BossTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        PlayerHitAt(400.0f, 300.0f);
    }

    // The final boss standing at (x, y), still and not firing, at the start of a pattern.
    static CEnemy01& Boss(int pattern, float x = 440.0f, float y = 300.0f) {
        CEnemy01& boss = *Spawn(0.0f, 0.0f, 45, 0);
        boss.iPattern = boss.pMove->iPattern = pattern;
        boss.fPos = {x, y, 410.0f};
        boss.fSpeedX = boss.fSpeedY = 0.0f;
        boss.pAttack->StopAttack();
        return boss;
    }

    // One update of the movement record with its clock at t.
    static void UpdateAt(CEnemy01& enemy, float t) {
        enemy.pMove->fTime = t;
        enemy.pMove->Update();
    }

    static void Run(CEnemy01& enemy, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            enemy.pMove->Update();
        }
    }

    static int Formations() { return static_cast<int>(TasksOf<CEnemyFormation>(*World().pEnemyList).size()); }
};

TEST_F(BossTest, TimelinesEnterFromTheHighXEdge) {
    const struct {
        int type, pattern;
        float x, y, speedX, speedY;
        int kind;
    } cases[] = {
        {11, 100, 481.0f, 300.0f, -40.5f, 0.0f, 1},
        {11, 101, 481.0f, 350.0f, -40.5f, -50.0f, 1},
        {11, 102, 481.0f, 300.0f, -100.0f, 0.0f, 8},
        {45, 1, 499.0f, 300.0f, -100.0f, 0.0f, 8}, // the boss takes pattern 102 whatever it is given
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " pattern " << c.pattern);
        CEnemy01& enemy = *Spawn(0.0f, 0.0f, c.type, c.pattern);
        EXPECT_FLOAT_EQ(enemy.fPos.x, c.x);
        EXPECT_FLOAT_EQ(enemy.fPos.y, c.y);
        EXPECT_FLOAT_EQ(enemy.fSpeedX, c.speedX);
        EXPECT_FLOAT_EQ(enemy.fSpeedY, c.speedY);
        EXPECT_EQ(enemy.pAttack->iKind, c.kind);
        EXPECT_EQ(enemy.pAttack->iFiring, 0);
    }
}

// Pattern 100: in to the middle, a fan from 3 s, lasers while creeping at the heroine from 6 s,
// faster lasers pulling away toward low x from 18 s.
TEST_F(BossTest, PatternHundredSlidesInFansCreepsAndPullsAway) {
    PlayerHitAt(350.0f, 300.0f);
    CEnemy01& enemy = *Spawn(0.0f, 0.0f, 11, 100);
    Run(enemy, 2.5f);
    EXPECT_EQ(enemy.fPos.x, 400.0f);
    EXPECT_EQ(enemy.pAttack->iKind, 6);
    EXPECT_EQ(enemy.pAttack->iFiring, 1);
    EXPECT_GE(enemy.pMove->fTime, 3.0f);
    UpdateAt(enemy, 6.0f);
    EXPECT_EQ(enemy.pAttack->iKind, 3);
    EXPECT_LT(enemy.fPos.x, 400.0f) << "creeping at the heroine";
    UpdateAt(enemy, 18.0f);
    EXPECT_EQ(enemy.pAttack->iKind, 7);
    EXPECT_EQ(enemy.pMove->fSpeed, 0.0f) << "10 less per update";
    Run(enemy, 1.0f);
    EXPECT_EQ(enemy.pMove->fSpeed, -40.0f);
}

// Pattern 101: a single volley every 3.5 s cycling through kinds 6, 7 and 8, twenty-five times, then
// straight on with kind 7.
TEST_F(BossTest, PatternHundredOneVolleysTwentyFiveTimesThenFliesOn) {
    CEnemy01& enemy = *Spawn(0.0f, 0.0f, 11, 101);
    std::vector<int> kinds;
    for (int frame = 0; frame < 6000 && enemy.pMove->iLoop < 25; ++frame) {
        const int loop = enemy.pMove->iLoop;
        enemy.pMove->Update();
        if (enemy.pMove->iLoop > loop) {
            EXPECT_EQ(enemy.pAttack->iFireOnce, 1);
            kinds.push_back(enemy.pAttack->iKind);
            enemy.pAttack->iFireOnce = 0;
        }
        EXPECT_GE(enemy.fPos.x, 335.0f + 6.0f - 5.0f - 1e-3f);
    }
    ASSERT_EQ(kinds.size(), 25u);
    EXPECT_EQ((std::vector<int>{kinds[0], kinds[1], kinds[2], kinds[3]}), (std::vector<int>{6, 7, 8, 6}));
    enemy.fSpeedX = -30.0f;
    const float x = enemy.fPos.x;
    Run(enemy, 5.0f);
    EXPECT_EQ(enemy.pAttack->iKind, 7);
    EXPECT_NEAR(enemy.fPos.x, x - 30.0f * 5.0f, 0.5f) << "no more bounces";
}

struct WindowCase {
    float t;
    bool firingBefore;
    int kindBefore;
    bool firing; // after the update
    int kind;
    float speedX; // after the update; NAN: not checked
};

// The first stage: four kinds, each fired on a wave and followed by a move between x 440 and 360.
TEST_F(BossTest, StageOneFiresFourKindsInTurnBetweenItsMoves) {
    const float nan = std::nanf("");
    const WindowCase cases[] = {
        {2.98f, false, 8, false, 8, nan},  {3.0f, false, 8, true, 8, nan},
        {7.99f, true, 8, true, 8, nan},    {8.0f, true, 8, false, 8, -40.0f},
        {11.0f, false, 8, true, 9, nan},   {16.0f, true, 9, false, 9, 0.0f},
        {19.0f, false, 9, true, 10, nan},  {24.0f, true, 10, false, 10, -40.0f},
        {27.0f, false, 10, true, 11, nan}, {32.0f, true, 11, false, 11, 0.0f},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.t);
        CEnemy01& boss = Boss(102);
        boss.pAttack->ChangeAttackKind(c.kindBefore);
        if (c.firingBefore) {
            boss.pAttack->StartAttack();
        }
        UpdateAt(boss, c.t);
        EXPECT_EQ(boss.pAttack->iFiring == 1, c.firing);
        EXPECT_EQ(boss.pAttack->iKind, c.kind);
        if (!std::isnan(c.speedX)) {
            EXPECT_FLOAT_EQ(boss.fSpeedX, c.speedX);
        }
        World().pEnemyList->Clear();
    }
    CEnemy01& boss = Boss(102, 439.95f);
    boss.fSpeedX = 5.0f;
    UpdateAt(boss, 40.0f);
    EXPECT_EQ(boss.fPos.x, 440.0f);
    EXPECT_NEAR(boss.pMove->fTime, 3.0f + kDt, 1e-5f) << "back to the cycle's start";
    World().PlayBgm(0);
    UpdateAt(boss, 1.0f);
    EXPECT_EQ(World().BgmNo, 1) << "its music";
}

// The second stage bounces between floor and ceiling and fires a single volley at each side wall.
TEST_F(BossTest, StageTwoVolleysAtTheSideWalls) {
    CEnemy01& boss = Boss(103);
    boss.fSize = 18.0f;
    UpdateAt(boss, 2.5f);
    EXPECT_EQ(boss.fSpeedX, -50.0f);
    const struct {
        float t;
        float x;
        int kind;
    } walls[] = {{5.0f, 330.0f, 9}, {5.0f, 470.0f, 10}, {15.0f, 330.0f, 8}, {15.0f, 470.0f, 10}};
    for (const auto& wall : walls) {
        SCOPED_TRACE(testing::Message() << wall.t << " at " << wall.x);
        boss.fPos.x = wall.x;
        boss.pAttack->iFireOnce = 0;
        const float speed = boss.fSpeedX;
        UpdateAt(boss, wall.t);
        EXPECT_EQ(boss.pAttack->iKind, wall.kind);
        EXPECT_EQ(boss.pAttack->iFireOnce, 1);
        EXPECT_EQ(boss.fSpeedX, -speed);
    }
    boss.pAttack->iFireOnce = 0;
    UpdateAt(boss, 20.5f);
    EXPECT_EQ(boss.pAttack->iFireOnce, 1);
    EXPECT_NEAR(boss.pMove->fTime, 3.0f + kDt, 1e-5f);
}

// Stage three's event, with the heroine in play: her event flag and the music first, the pull to
// the centre at 7 s, the jump to 60 once she is down at the centre, the wait for her shield, the
// last barrage and the exit to the waves.
TEST_F(BossTest, StageThreeRunsTheHeroinesEvent) {
    CPlayer& player = *new CPlayer();
    CEnemy01& boss = Boss(104);
    UpdateAt(boss, 0.0f);
    EXPECT_EQ(player.eventflag, 1);
    EXPECT_EQ(World().BgmNo, 2);
    UpdateAt(boss, 6.9f);
    EXPECT_EQ(player.centerflag, 0);
    EXPECT_EQ(boss.pAttack->iKind, 12);
    EXPECT_EQ(boss.pAttack->iFiring, 1);
    UpdateAt(boss, 7.5f);
    EXPECT_EQ(player.centerflag, 1);
    UpdateAt(boss, 20.0f);
    EXPECT_NEAR(boss.pMove->fTime, 20.0f + kDt, 1e-4f) << "she still stands";
    player.iLife = -1;
    UpdateAt(boss, 20.0f);
    EXPECT_NEAR(boss.pMove->fTime, 60.0f + kDt, 1e-4f);
    UpdateAt(boss, 63.0f);
    EXPECT_EQ(boss.pAttack->iFiring, 0);
    UpdateAt(boss, 66.0f);
    EXPECT_NEAR(boss.pMove->fTime, 66.0f + kDt, 1e-4f) << "no shield yet";
    player.pShield = new CShieldCEO(&player);
    player.pShield->fTime = 12.5f;
    UpdateAt(boss, 66.0f);
    EXPECT_NEAR(boss.pMove->fTime, 120.0f + kDt, 1e-4f);
    UpdateAt(boss, 129.9f);
    EXPECT_EQ(boss.pAttack->iFiring, 1);
    UpdateAt(boss, 130.0f);
    EXPECT_EQ(boss.pAttack->iFiring, 0);
    EXPECT_EQ(boss.fSpeedX, 100.0f);
    boss.fPos.x = 499.5f;
    UpdateAt(boss, 131.0f);
    EXPECT_EQ(boss.iPattern, 105);
    EXPECT_EQ(boss.pMove->iPattern, 105);
    EXPECT_EQ(boss.fPos.x, 500.0f);
    EXPECT_EQ(boss.fPos.y, 330.0f);
    EXPECT_NEAR(boss.pMove->fTime, kDt, 1e-6f);
}

TEST_F(BossTest, WithoutAHeroineTheEventRunsOnByTime) {
    CEnemy01& boss = Boss(104);
    for (float t : {0.0f, 7.5f, 20.0f, 66.0f}) {
        UpdateAt(boss, t);
    }
    EXPECT_NEAR(boss.pMove->fTime, 66.0f + kDt, 1e-4f);
    Run(boss, 60.0f);
    EXPECT_GE(boss.pMove->fTime, 120.0f);
}

// Four waves of two formations, at once, then about 7, 12 and 17 s; then the first pass.
TEST_F(BossTest, WavesOfFormationsComeWhileTheBossWaits) {
    CEnemy01& boss = Boss(105, 500.0f, 330.0f);
    std::vector<float> waveTimes;
    for (int frame = 0; frame < 2000 && boss.iPattern == 105; ++frame) {
        const int before = Formations();
        const float t = boss.pMove->fTime;
        boss.pMove->Update();
        if (Formations() > before) {
            EXPECT_EQ(Formations() - before, 2);
            waveTimes.push_back(t);
        }
    }
    ASSERT_EQ(waveTimes.size(), 4u);
    EXPECT_EQ(waveTimes[0], 0.0f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(waveTimes[i], 2.0f + 5.0f * static_cast<float>(i), 0.02f);
    }
    EXPECT_EQ(boss.iPattern, 106);
    EXPECT_EQ(boss.pAttack->iKind, 15);
    EXPECT_EQ(boss.fSpeedX, -100.0f);
    EXPECT_EQ(boss.fPos.x, 500.0f) << "it waited off the field";
}

// Two passes across the field, each dropping a small enemy about every tenth of a second, then the
// barrage: in to 440, lasers, the sweep while holding its place, and off to the waves again.
TEST_F(BossTest, PassesDropEnemiesThenTheBarrageLeadsBackToTheWaves) {
    CEnemy01& boss = Boss(106, 500.0f, 330.0f);
    boss.fSpeedX = -100.0f;
    auto smalls = [] {
        int count = 0;
        for (const CEnemy01* e : TasksOf<CEnemy01>(*World().pEnemyList)) {
            count += e->iType >= 10 && e->iType <= 12 ? 1 : 0;
        }
        return count;
    };
    Run(boss, 2.1f);
    EXPECT_EQ(boss.iPattern, 107);
    EXPECT_EQ(boss.fPos.y, 260.0f);
    const int first = smalls();
    EXPECT_GE(first, 17);
    EXPECT_LE(first, 20);
    Run(boss, 2.1f);
    EXPECT_EQ(boss.iPattern, 108);
    EXPECT_GE(smalls() - first, 17);
    Run(boss, 1.0f);
    EXPECT_EQ(boss.fPos.x, 440.0f);
    UpdateAt(boss, 4.0f);
    EXPECT_EQ(boss.pAttack->iKind, 12);
    EXPECT_EQ(boss.pAttack->iFiring, 1);
    const kit::Vec3 held = boss.fPos;
    UpdateAt(boss, 14.0f);
    EXPECT_EQ(boss.pAttack->iKind, 15);
    EXPECT_EQ(boss.fPos.x, held.x) << "the sweep holds its place";
    UpdateAt(boss, 24.0f);
    EXPECT_EQ(boss.fSpeedX, 100.0f);
    Run(boss, 1.0f);
    EXPECT_EQ(boss.iPattern, 105);
    EXPECT_EQ(boss.fPos.y, 320.0f);
}

// The last stand: the music fades, the body drifts to the centre, and it can be hit and locked only
// after four seconds.
TEST_F(BossTest, TheLastStandIsUntouchableForFourSeconds) {
    CEnemy01& boss = Boss(109, 440.0f, 300.0f);
    boss.iHitEnable = boss.iLockEnable = 0;
    boss.fSpeedX = -40.0f;
    Run(boss, 3.9f);
    EXPECT_EQ(boss.iHitEnable, 0);
    Run(boss, 0.2f);
    EXPECT_EQ(boss.iHitEnable, 1);
    EXPECT_EQ(boss.iLockEnable, 1);
    Run(boss, 3.0f);
    EXPECT_EQ(boss.fPos.x, 400.0f);
    EXPECT_LT(World().BgmVolume[World().BgmNo], 50.0f) << "the music fades";
}

// Running out of hit points changes the stage: new hit points and gauge, a smaller body heading for
// its place in one second, debris and the stage sound.
TEST_F(BossTest, EachStageEndsInTheNext) {
    const float root2 = std::sqrt(2.0f);
    const struct {
        int from, to;
        float hp;
        int snap;
        float size, hitSize, x;
        int debris;
    } cases[] = {
        {102, 103, 9010.0f, 0, 18.0f, 120.0f, 440.0f, 300},
        {103, 104, 105010.0f, 1, 12.0f, 80.0f, 440.0f, 200},
        {104, 109, 950.0f, 0, 6.0f * root2, 40.0f * root2, 400.0f, 200},
        {107, 109, 950.0f, 0, 6.0f * root2, 40.0f * root2, 400.0f, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        World().pBreakEffectList->Clear();
        CEnemy01& boss = Boss(c.from, 350.0f, 280.0f);
        boss.fHP = 0.5f;
        const int sounds =
            CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, World().hSeDestroy[3]);
        World().pEnemyList->Move();
        EXPECT_EQ(boss.iPattern, c.to);
        EXPECT_EQ(boss.pMove->iPattern, c.to);
        EXPECT_EQ(boss.fHP, c.hp);
        EXPECT_EQ(boss.pGauge->fMax, c.hp);
        EXPECT_EQ(boss.pGauge->fShown, c.hp);
        EXPECT_EQ(boss.pGauge->iSnap, c.snap);
        EXPECT_NEAR(boss.fSize, c.size, 1e-4f);
        EXPECT_NEAR(boss.fHitSize, c.hitSize, 1e-3f);
        EXPECT_NEAR(boss.pMove->fTime, kDt, 1e-6f);
        EXPECT_NEAR(boss.fPos.x + boss.fSpeedX, c.x, 1e-3f) << "there in one second";
        EXPECT_NEAR(boss.fPos.y + boss.fSpeedY, 300.0f, 1e-3f);
        EXPECT_EQ(boss.pAttack->iFiring, 0);
        EXPECT_EQ(World().pBreakEffectList->Count(), c.debris);
        EXPECT_EQ(CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, World().hSeDestroy[3]),
                  sounds + 1);
        EXPECT_EQ(World().pEnemyList->Count(), 1) << "never destroyed before its last stage";
        World().pEnemyList->Clear();
    }
}

// Into the last stand the shield fades, her Z and C go dead, and the boss lets go of every lock.
TEST_F(BossTest, TheLastStandTakesAwayTheShieldHerWeaponsAndTheLocks) {
    CPlayer& player = *new CPlayer();
    player.pShield = new CShieldCEO(&player);
    CEnemy01& boss = Boss(108);
    boss.iLockNum = 1;
    CLockOn* lock = new CLockOn(&boss, player.pSight, 0);
    player.pSight->pLockOnSlot[0] = lock;
    boss.fHP = 0.0f;
    boss.pMove->Update();
    EXPECT_EQ(player.pShield->End, 1);
    EXPECT_EQ(player.ShotEnable, 0);
    EXPECT_EQ(player.OptionEnable, 0);
    EXPECT_EQ(boss.iHitEnable, 0);
    EXPECT_EQ(boss.iLockEnable, 0);
    EXPECT_EQ(player.pSight->pLockOnSlot[0], nullptr);
    EXPECT_EQ(lock->pTarget, nullptr);
    EXPECT_EQ(boss.iLockNum, 0);
}

} // namespace
