// The enemy type code: what its tens and units digits select at creation, the hit square, the
// script hold of mid-bosses, and the plane every enemy sits on.
#include <cmath>
#include <sstream>
#include <vector>

#include "EnemyFixture.h"
#include "enemy/EnemyGauge.h"
#include "flow/Script.h"

namespace {

// One type code and what creation must make of it. holdsScript tells whether the enemy raises the
// stage script's Hold.
struct TypeCase {
    int type;
    float size;
    float hitSize;
    float hp;
    int score;
    int r, g, b;
    int lockEnable;
    int lockMax;
    bool gauge;
    int attack;
    bool holdsScript;
};

// Tens digits 0, 1 and 2 step by this factor, doubling the area each time: hit sizes of about
// 28.3, 40 and 56.6.
const float kRoot2 = std::sqrt(2.0f);

// The tens digit gives the size, and with it the hit points and score of ordinary enemies; the
// units digit gives the colour. Units 3 to 5 are the bosses: they replace hit points and score
// whatever the size, so 13, 23 and 33 all have 1810. Units 6 to 9 match unit 0. The attack depends
// on both digits: 12, 22 and 32 give 4, 3 and 5. The hundreds digit changes nothing here, as 123
// equals 23. lockMax is one per 60 hit points begun, at most 16: 130 gives 3.
const TypeCase kTypes[] = {
    {6, 6.0f / kRoot2, 40.0f / kRoot2, 10.0f, 50, 0, 255, 0, 0, 1, false, 0, false},
    {1, 6.0f / kRoot2, 40.0f / kRoot2, 10.0f, 50, 0, 0, 255, 0, 1, false, 0, false},
    {10, 6.0f, 40.0f, 50.0f, 100, 0, 255, 0, 1, 1, false, 0, false},
    {11, 6.0f, 40.0f, 50.0f, 100, 0, 0, 255, 1, 1, false, 1, false},
    {12, 6.0f, 40.0f, 50.0f, 100, 255, 0, 0, 1, 1, false, 4, false},
    {13, 6.0f, 40.0f, 1810.0f, 10000, 255, 255, 0, 1, 16, false, 0, true},
    {14, 6.0f, 40.0f, 3010.0f, 50000, 255, 0, 255, 1, 16, false, 0, true},
    {15, 6.0f, 40.0f, 9010.0f, 10000, 255, 127, 0, 1, 16, false, 0, true},
    {16, 6.0f, 40.0f, 50.0f, 100, 0, 255, 0, 1, 1, false, 0, false},
    {17, 6.0f, 40.0f, 50.0f, 100, 0, 255, 0, 1, 1, false, 0, false},
    {18, 6.0f, 40.0f, 50.0f, 100, 0, 255, 0, 1, 1, false, 0, false},
    {19, 6.0f, 40.0f, 50.0f, 100, 0, 255, 0, 1, 1, false, 0, false},
    {20, 6.0f * kRoot2, 40.0f * kRoot2, 110.0f, 500, 0, 255, 0, 1, 2, false, 0, false},
    {21, 6.0f * kRoot2, 40.0f * kRoot2, 110.0f, 500, 0, 0, 255, 1, 2, false, 2, false},
    {22, 6.0f * kRoot2, 40.0f * kRoot2, 110.0f, 500, 255, 0, 0, 1, 2, false, 3, false},
    {23, 6.0f * kRoot2, 40.0f * kRoot2, 1810.0f, 10000, 255, 255, 0, 1, 16, false, 0, true},
    {30, 12.0f, 80.0f, 230.0f, 1000, 0, 255, 0, 1, 4, true, 0, false},
    {31, 12.0f, 80.0f, 230.0f, 1000, 0, 0, 255, 1, 4, true, 2, false},
    {32, 12.0f, 80.0f, 230.0f, 1000, 255, 0, 0, 1, 4, true, 5, false},
    {33, 12.0f, 80.0f, 1810.0f, 10000, 255, 255, 0, 1, 16, true, 0, true},
    {34, 12.0f, 80.0f, 3010.0f, 50000, 255, 0, 255, 1, 16, true, 0, true},
    {40, 24.0f, 160.0f, 5990.0f, 100, 0, 255, 0, 1, 16, true, 0, false},
    {41, 24.0f, 160.0f, 5990.0f, 100, 0, 0, 255, 1, 16, true, 0, false},
    {45, 24.0f, 160.0f, 9010.0f, 10000, 255, 127, 0, 1, 16, true, 0, true},
    {50, 6.0f, 40.0f, 130.0f, 100, 0, 255, 0, 1, 3, false, 0, false},
    {62, 6.0f, 40.0f, 130.0f, 100, 255, 0, 0, 1, 3, false, 0, false},
    {71, 6.0f, 40.0f, 130.0f, 100, 0, 0, 255, 1, 3, false, 0, false},
    {89, 6.0f, 40.0f, 130.0f, 100, 0, 255, 0, 1, 3, false, 0, false},
    {97, 6.0f, 40.0f, 130.0f, 100, 0, 255, 0, 1, 3, false, 0, false},
    {123, 6.0f * kRoot2, 40.0f * kRoot2, 1810.0f, 10000, 255, 255, 0, 1, 16, false, 0, true},
};

class EnemyTypeTest : public EnemyFixture {};

TEST_F(EnemyTypeTest, TypeCodeSelectsSizeHitPointsScoreColourLocksGaugeAttackAndHold) {
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // The script must be in place before Spawn, since creating a boss raises its Hold. A new
        // one for each row keeps an earlier boss from affecting the next result.
        World().pScript = new CScript;
        World().pScript->Hold = 0;
        CEnemy01* enemy = Spawn(400.0f, 300.0f, c.type, 0);
        EXPECT_FLOAT_EQ(enemy->fSize, c.size);
        EXPECT_FLOAT_EQ(enemy->fHitSize, c.hitSize);
        EXPECT_EQ(enemy->fHP, c.hp);
        EXPECT_EQ(enemy->iScore, c.score);
        EXPECT_EQ(enemy->iColor, kit::MakeColor(c.r, c.g, c.b));
        EXPECT_EQ(enemy->iLockEnable, c.lockEnable);
        EXPECT_EQ(enemy->iLockMax, c.lockMax);
        EXPECT_EQ(enemy->iAttack, c.attack);
        if (c.type != 45) { // the final boss's first stage chooses its own kind
            EXPECT_EQ(enemy->pAttack->iKind, c.attack);
        }
        EXPECT_EQ(World().pScript->Hold, c.holdsScript ? 1 : 0);
        // An assertion rather than an expectation, because the checks below go through pGauge and
        // a missing gauge must end the test first.
        ASSERT_EQ(enemy->pGauge != nullptr, c.gauge);
        if (c.gauge) {
            EXPECT_EQ(enemy->pGauge->fMax, c.hp);
            EXPECT_EQ(enemy->pGauge->fShown, c.hp);
            EXPECT_EQ(enemy->pGauge->fNow, c.hp);
            EXPECT_EQ(enemy->pGauge->iSnap, 0);
        }
        EXPECT_EQ(enemy->iScoreFlag, 1);
        EXPECT_EQ(enemy->iHitEnable, 1);
        EXPECT_EQ(enemy->iInView, 0);
        EXPECT_EQ(enemy->fLockWait, -1.0f);
        EXPECT_EQ(enemy->iLockNum, 0);
        EXPECT_EQ(enemy->pLockOnTarget, nullptr);
        // The enemies go before the script they may be holding, and the pointer is cleared so that
        // the world does not keep the address of a deleted script.
        World().pEnemyList->Clear();
        delete World().pScript;
        World().pScript = nullptr;
    }
}

TEST_F(EnemyTypeTest, FinalBossTakesItsFirstStageAndNeverEscapes) {
    CEnemy01* boss = Spawn(400.0f, 300.0f, 45, 1);
    EXPECT_EQ(boss->iPattern, 102);
    EXPECT_EQ(boss->pMove->iPattern, 102);
    EXPECT_EQ(boss->iNoEscape, 1);
    EXPECT_EQ(boss->pAttack->iKind, 8);
    // 145 has the same last two digits as 45 but keeps the pattern it was given and may escape, so
    // the first stage belongs to the whole number 45, not to its digits.
    CEnemy01* other = Spawn(400.0f, 300.0f, 145, 1);
    EXPECT_EQ(other->iPattern, 1);
    EXPECT_EQ(other->iNoEscape, 0);
}

// The stage waits while any mid-boss or boss lives (units digits 3 to 5): one going among several
// does not start the clock, and no other enemy touches the hold.
TEST_F(EnemyTypeTest, TheStageIsHeldWhileAnyMidBossLives) {
    // Each index appears once in remove, so no enemy is touched after its removal. With {13, 24},
    // the hold is still 1 when 13 goes because 24 lives, and falls to 0 when 24 goes.
    const struct {
        const char* name;
        std::vector<int> types;  // made in this order
        std::vector<int> remove; // indices into types, removed in this order
        std::vector<int> hold;   // the hold after each removal
    } cases[] = {
        {"one mid-boss", {13}, {0}, {0}},
        {"two mid-bosses", {13, 24}, {0, 1}, {1, 0}},
        {"the boss outlives a mid-boss", {45, 35}, {1, 0}, {1, 0}},
        {"units 6 to 9 never hold", {16, 19}, {0, 1}, {0, 0}},
        {"a small enemy going beside a mid-boss", {13, 12, 16}, {1, 2, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World().pScript = new CScript;
        World().pScript->Hold = 0;
        std::vector<CEnemy01*> enemies;
        for (int type : c.types) {
            enemies.push_back(Spawn(400.0f, 300.0f, type, 0));
        }
        for (size_t i = 0; i < c.remove.size(); ++i) {
            CEnemy01* enemy = enemies[c.remove[i]];
            enemy->fHP = 0.0f;
            enemy->iScoreFlag = 0;
            if (enemy->iType == 45) { // straight to the end of its last stage's death
                // Setting the hit points to 0 is not the whole of this boss's end, so its pattern,
                // in both places that store it, and its death time are moved on as well.
                enemy->iPattern = enemy->pMove->iPattern = 109;
                enemy->fDeadTime = 3.5f;
            }
            // The dead enemy leaves during this pass over the list, so Hold can be read only
            // afterwards.
            World().pEnemyList->Move();
            EXPECT_EQ(World().pScript->Hold, c.hold[i]) << "after removal " << i;
        }
        World().pEnemyList->Clear();
        delete World().pScript;
        World().pScript = nullptr;
    }
}

TEST_F(EnemyTypeTest, EveryEnemySitsOnTheEnemyPlaneWithTheInscribedHitSquare) {
    for (float z : {0.0f, 400.0f, 430.0f}) {
        // Built directly so that the test chooses z itself; whichever z is passed, the enemy must
        // end up at 410.
        CEnemy01* enemy = new CEnemy01(kit::Vec3{380.0f, 290.0f, z}, nullptr, 30, 0);
        EXPECT_EQ(enemy->fPos.z, 410.0f);
        const kit::Vec3 screen = kit::WorldToScreen(enemy->fPos);
        EXPECT_EQ(enemy->scrPos.x, screen.x);
        EXPECT_EQ(enemy->scrHitPos.y, screen.y);
        // Type 30 has a hit size of 80, taken as the radius of a circle. Half the side of the
        // square inside it is 80 / root 2, about 56.57. The edges are cut to whole pixels: a
        // screen x of 380 would give 323 and 436.
        const float d = 80.0f / std::sqrt(2.0f);
        EXPECT_EQ(enemy->iHitRect[0], static_cast<int>(screen.x - d));
        EXPECT_EQ(enemy->iHitRect[1], static_cast<int>(screen.y - d));
        EXPECT_EQ(enemy->iHitRect[2], static_cast<int>(screen.x + d));
        EXPECT_EQ(enemy->iHitRect[3], static_cast<int>(screen.y + d));
    }
}

// Capacity is hit points / 60 rounded up, held between 1 and 16, and worked out again by Move. 61
// gives 2 and 60 gives 1; 959 gives 16, and 961 would give 17 but for the limit.
TEST_F(EnemyTypeTest, LockCapacityFollowsHitPointsAsTheyFall) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 40, 0);
    const struct {
        float hp;
        int lockMax;
    } cases[] = {{5990.0f, 16}, {961.0f, 16}, {960.0f, 16}, {959.0f, 16},
                 {900.0f, 15},  {61.0f, 2},   {60.0f, 1},   {1.0f, 1}};
    for (const auto& c : cases) {
        enemy->fHP = c.hp;
        enemy->Move();
        EXPECT_EQ(enemy->iLockMax, c.lockMax) << c.hp;
    }
}

TEST_F(EnemyTypeTest, LockWaitRunsDownToMinusOne) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 10, 0);
    enemy->fLockWait = 0.2f;
    enemy->Move();
    EXPECT_FLOAT_EQ(enemy->fLockWait, 0.2f - 0.0168f);
    // Counting down from 0.1832 to -1 at the rate of the first step takes about 1.18 s. Running
    // for 2 s and still finding exactly -1 shows that the wait stops there.
    MoveEnemies(2.0f);
    EXPECT_EQ(enemy->fLockWait, -1.0f);
}

} // namespace

namespace {

TEST_F(EnemyTypeTest, StageScriptEnemyLineBringsTheEnemyOnStage) {
    World().pScript = new CScript;
    // After the leading 0, each line gives x, y, type and pattern. The first asks for x 420.5 and
    // a random height, but pattern 2 puts its enemy at 481, so the result also shows that the
    // pattern's set-up ran.
    std::istringstream stage("enemy enemy01 0 420.5 -1 12 2\nenemy enemy01 0 400 300 33 0\n");
    World().pScript->Load(stage);
    // Cleared after loading and before the step, so the 1 checked at the end comes from the type
    // 33 enemy this step creates.
    World().pScript->Hold = 0;
    World().pScript->Step();
    // One step must create both enemies, and TasksOf returns them in list order, which the checks
    // below expect to be the order of the script.
    const std::vector<CEnemy01*> enemies = TasksOf<CEnemy01>(*World().pEnemyList);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->iType, 12);
    EXPECT_EQ(enemies[0]->iPattern, 2);
    EXPECT_EQ(enemies[0]->fPos.x, 481.0f);
    EXPECT_GE(enemies[0]->fPos.y, 270.0f);
    EXPECT_EQ(enemies[0]->pFormation, nullptr);
    EXPECT_EQ(enemies[1]->iType, 33);
    EXPECT_EQ(World().pScript->Hold, 1); // the mid-boss holds the stage
}

} // namespace
