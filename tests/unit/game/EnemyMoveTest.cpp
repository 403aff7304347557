// The movement patterns: where each places its enemy and sets its speeds and attack, and what a
// few seconds of each look like.
#include <cmath>

#include "EnemyFixture.h"

namespace {

// Seconds per update, the same 0.0168 the world runs at, so an expected distance can be written as
// speed * updates * kDt.
constexpr float kDt = 0.0168f;
constexpr float kRad = 3.1415927f / 180.0f;

// Aimed patterns read the heroine's position, so each test starts with her at the same spot, and
// one that needs her elsewhere calls PlayerHitAt again.
class EnemyMoveTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        PlayerHitAt(400.0f, 300.0f);
    }
    // Updates of the movement record alone, as the enemy's Move makes them.
    static void Run(CEnemy01* enemy, float seconds) {
        // Rounds to whole updates, and consecutive calls round separately: 1.0, 1.2, 1.0 and 1.0 s
        // make 60 + 71 + 60 + 60 = 251 updates, where a single call for 4.2 s would make 250.
        // Expectations that count updates therefore depend on how a test splits its runs.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            enemy->pMove->Update();
        }
    }
};

// Each row is spawned at x 400, so any other expected x is a start column the pattern chose
// itself.
struct SetUpCase {
    int pattern;
    float y;       // the creator's y; negative asks for a random height
    float x;       // expected x, NAN: unchanged (400)
    float expectY; // expected y, NAN: random in 270..329
    float speedX, speedY;
    bool brake; // fBrake drawn in 150..249
    int firing; // attack state after set-up (the enemy's kind is 11: aimed bullets)
    int kind;
};

// Marks a random height. NaN compares unequal even to itself, so it has to be tested with
// std::isnan. It stays above kSetUps because the table copies it during initialization, which
// follows the order in the file.
const float kNaN = std::nanf("");

// The two rows of pattern 1 mark the boundary for random heights: -1 draws one, while 0 is kept as
// a real height. Patterns 4 and 9 shift the given height, 300 to 344 and 300 to 246, and 999
// ignores it, turning 280 into 300. Patterns 8 and 998 have tests of their own instead of a row.
const SetUpCase kSetUps[] = {
    {0, 300.0f, 400.0f, 300.0f, 0.0f, 0.0f, false, 0, 1},
    {1, -1.0f, 481.0f, kNaN, -25.0f, 0.0f, false, 0, 1},
    {1, 0.0f, 481.0f, 0.0f, -25.0f, 0.0f, false, 0, 1},
    {2, -1.0f, 481.0f, kNaN, 0.0f, 0.0f, true, 0, 1},
    {3, 310.0f, 329.0f, 310.0f, 0.0f, 0.0f, true, 0, 1},
    {4, 300.0f, 400.0f, 344.0f, 10.0f, -60.0f, true, 0, 1},
    {5, 300.0f, 400.0f, 300.0f, 0.0f, 0.0f, false, 0, 1},
    {6, -5.0f, 481.0f, kNaN, 0.0f, 0.0f, false, 0, 1},
    {7, -5.0f, 329.0f, kNaN, 0.0f, 0.0f, false, 0, 1},
    {9, 300.0f, 400.0f, 246.0f, 10.0f, 60.0f, false, 0, 1},
    {10, 300.0f, 400.0f, 300.0f, 0.0f, 0.0f, false, 0, 1},
    {11, -1.0f, 481.0f, kNaN, 0.0f, 0.0f, true, 0, 14},
    {12, -1.0f, 329.0f, kNaN, 0.0f, 0.0f, true, 0, 14},
    {900, 300.0f, 400.0f, 300.0f, -25.0f, 0.0f, false, 0, 1},
    {999, 280.0f, 400.0f, 300.0f, 0.0f, 0.0f, false, 1, 1},
    {13, 300.0f, 400.0f, 300.0f, 0.0f, 0.0f, false, 0, 1},
    {500, 300.0f, 400.0f, 300.0f, 0.0f, 0.0f, false, 0, 1},
};

TEST_F(EnemyMoveTest, SetUpPlacesTheEnemyAndSetsItsSpeedsAndAttack) {
    for (const SetUpCase& c : kSetUps) {
        SCOPED_TRACE("pattern " + std::to_string(c.pattern) + " y " + std::to_string(c.y));
        CEnemy01* enemy = Spawn(400.0f, c.y, 11, c.pattern);
        EXPECT_EQ(enemy->pMove->iPattern, c.pattern);
        EXPECT_EQ(enemy->fPos.x, c.x);
        if (std::isnan(c.expectY)) {
            EXPECT_GE(enemy->fPos.y, 270.0f);
            EXPECT_LT(enemy->fPos.y, 330.0f);
            // The height is drawn in whole units, so below 330 means 329 at most.
            EXPECT_EQ(enemy->fPos.y, std::trunc(enemy->fPos.y));
        } else {
            EXPECT_EQ(enemy->fPos.y, c.expectY);
        }
        EXPECT_EQ(enemy->fSpeedX, c.speedX);
        EXPECT_EQ(enemy->fSpeedY, c.speedY);
        if (c.brake) {
            EXPECT_GE(enemy->pMove->fBrake, 150.0f);
            EXPECT_LT(enemy->pMove->fBrake, 250.0f);
        } else {
            EXPECT_EQ(enemy->pMove->fBrake, 0.0f);
        }
        EXPECT_EQ(enemy->pAttack->iFiring, c.firing);
        EXPECT_EQ(enemy->pAttack->iKind, c.kind);
    }
}

TEST_F(EnemyMoveTest, PatternEightFliesStraightAtTheHeroineAsSheWas) {
    PlayerHitAt(400.0f, 240.0f);
    CEnemy01* enemy = Spawn(0.0f, 300.0f, 10, 8);
    // The enemy starts at x 481, so the line to her is (-81, -60), about 100.8 long; at 200 a
    // second the speeds come to about -160.7 and -119.
    const float heading = std::atan2(240.0f - 300.0f, 400.0f - 481.0f);
    EXPECT_NEAR(enemy->fSpeedX, 200.0f * std::cos(heading), 1e-3);
    EXPECT_NEAR(enemy->fSpeedY, 200.0f * std::sin(heading), 1e-3);
    PlayerHitAt(300.0f, 300.0f);
    Run(enemy, 0.2016f);
    // 12 updates cover 40.32. A path that bent during the run would end nearer to its start.
    EXPECT_NEAR(std::hypot(enemy->fPos.x - 481.0f, enemy->fPos.y - 300.0f), 200.0f * 0.2016f, 0.01);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
}

TEST_F(EnemyMoveTest, PatternOneDriftsWithTheScrollAndStartsFiringAfterOneAndAHalfSeconds) {
    CEnemy01* enemy = Spawn(0.0f, 300.0f, 11, 1);
    // 89 updates, 1.495 s, stop just short of the first shot. Three more make the 92 used for the
    // drift below: 481 - 38.64 = 442.36.
    Run(enemy, 1.5f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    Run(enemy, 0.05f);
    EXPECT_EQ(enemy->pAttack->iFiring, 1);
    EXPECT_NEAR(enemy->fPos.x, 481.0f - 25.0f * 92 * kDt, 0.01f);
    EXPECT_EQ(enemy->fPos.y, 300.0f);
}

TEST_F(EnemyMoveTest, PatternTwoSlidesInBrakesFiresChasesAndFliesOn) {
    CEnemy01* enemy = Spawn(0.0f, 300.0f, 11, 2);
    const float brake = enemy->pMove->fBrake;
    enemy->pMove->Update();
    EXPECT_EQ(enemy->fPos.x, 481.0f); // no speed yet on the first update
    EXPECT_EQ(enemy->fSpeedX, -brake);
    // 114 updates so far, 1.92 s. fBrake is random, so the slide is checked in proportion to it: a
    // brake of 200 gives about 40, within 2.
    Run(enemy, 1.9f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    EXPECT_NEAR(481.0f - enemy->fPos.x, brake / 5.0f, brake * 0.01f); // about fBrake / 5 in all
    Run(enemy, 0.2f);
    EXPECT_EQ(enemy->pAttack->iFiring, 1);
    // This reaches 212 updates, 3.56 s; the next run ends at 242, 4.07 s, after the chase is over
    // and fSpeed has stopped growing.
    Run(enemy, 1.45f); // into the half second of chase
    EXPECT_GT(enemy->pMove->fSpeed, 0.0f);
    Run(enemy, 0.5f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    EXPECT_EQ(enemy->pMove->fSpeed, 30.0f); // one per update for the 30 updates of the chase
}

TEST_F(EnemyMoveTest, PatternElevenStartsItsSweepAtOneSecond) {
    CEnemy01* enemy = Spawn(0.0f, 300.0f, 11, 11);
    // 59 updates end at 0.991 s and three more at 1.042 s, so the two checks enclose the start
    // closely.
    Run(enemy, 0.99f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    Run(enemy, 0.05f);
    EXPECT_EQ(enemy->pAttack->iFiring, 1);
    EXPECT_EQ(enemy->pAttack->iKind, 14);
}

TEST_F(EnemyMoveTest, PatternThreeSwitchesItsAttackEveryHalfSecond) {
    CEnemy01* enemy = Spawn(0.0f, 300.0f, 11, 3);
    // The samples keep clear of the moments of switching, where the rounding in Run could land on
    // either side.
    const struct {
        float at;
        int firing;
    } timeline[] = {{0.9f, 0}, {1.2f, 1}, {1.7f, 0}, {2.2f, 1}, {2.8f, 1}, {3.2f, 0}, {4.5f, 0}};
    float now = 0.0f;
    for (const auto& step : timeline) {
        // Only the time since the previous row is run, so the rows must be in rising order; a step
        // back would make no updates at all.
        Run(enemy, step.at - now);
        now = step.at;
        EXPECT_EQ(enemy->pAttack->iFiring, step.firing) << step.at;
    }
    EXPECT_GT(enemy->fPos.x, 329.0f);
}

TEST_F(EnemyMoveTest, PatternTwelveFiresFromOneSecondAndChargesUntilFour) {
    CEnemy01* enemy = Spawn(0.0f, 300.0f, 11, 12);
    // The three samples fall at 65, 154 and 243 updates: 1.09 s, 2.59 s and 4.08 s, the last one
    // after the charge has ended.
    Run(enemy, 1.1f);
    EXPECT_EQ(enemy->pAttack->iFiring, 1);
    Run(enemy, 1.5f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    Run(enemy, 1.5f);
    EXPECT_EQ(enemy->pMove->fSpeed, 60.0f);
}

TEST_F(EnemyMoveTest, PatternsFourAndNineSwayWhileSinkingOrRising) {
    for (int pattern : {4, 9}) {
        CEnemy01* enemy = Spawn(400.0f, 300.0f, 10, pattern);
        const float startY = enemy->fPos.y;
        // 60 updates take 10.08 off the starting 10, leaving -0.08: the enemy has just begun to
        // swing back.
        Run(enemy, 1.0f);
        EXPECT_NEAR(enemy->fSpeedX, 10.0f - 10.0f * 60 * kDt, 1e-3);
        Run(enemy, 1.2f); // the speed passes -10 after 2 s and snaps to 0
        EXPECT_GT(enemy->fSpeedX, -10.0f);
        EXPECT_LT(enemy->fSpeedX, 0.0f);
        Run(enemy, 1.0f);
        const float held = enemy->fSpeedX;
        Run(enemy, 1.0f);
        EXPECT_EQ(enemy->fSpeedX, held); // from 3 s on it keeps that speed
        // 60 + 71 + 60 + 60 updates, about 253 units of travel from the height the set-up chose,
        // not from the 300 given to Spawn.
        EXPECT_NEAR(enemy->fPos.y - startY, (pattern == 4 ? -60.0f : 60.0f) * 251 * kDt, 0.01f);
        EXPECT_EQ(enemy->pAttack->iFiring, 0);
    }
}

TEST_F(EnemyMoveTest, PatternFiveWandersThenDivesAtTheHeroine) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 11, 5);
    Run(enemy, 0.3f);
    EXPECT_EQ(enemy->fPos.x, 400.0f); // stands still until its first turn
    EXPECT_EQ(enemy->fPos.y, 300.0f);
    Run(enemy, 0.1f);
    EXPECT_NEAR(std::hypot(enemy->fSpeedX, enemy->fSpeedY), 3.0f, 1e-4);
    // This stops at 238 updates, 3.998 s, just before the dive. At a speed of 3 it cannot have
    // gone farther than 12, however often it turned.
    Run(enemy, 3.6f);
    EXPECT_LT(std::hypot(enemy->fPos.x - 400.0f, enemy->fPos.y - 300.0f), 12.0f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    // She has to be moved before the dive begins, because the aim is taken then; level with the
    // enemy and to its right, she makes it dash toward +x.
    PlayerHitAt(450.0f, 300.0f);
    Run(enemy, 0.05f);
    // The enemy and its movement record each hold a pattern number, and the change from 5 to 10
    // must reach both.
    EXPECT_EQ(enemy->iPattern, 10);
    EXPECT_EQ(enemy->pMove->iPattern, 10);
    EXPECT_EQ(enemy->pAttack->iFiring, 1);
    const float x = enemy->fPos.x;
    Run(enemy, 1.0f);
    EXPECT_GT(enemy->fPos.x, x + 20.0f); // dashing toward where she was
    EXPECT_EQ(enemy->pMove->fSpeed, 50.0f);
}

TEST_F(EnemyMoveTest, PatternTenGivenAtCreationNeitherAimsNorFires) {
    // She is off the enemy's level, so any aiming would show as a change in y.
    PlayerHitAt(400.0f, 250.0f);
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 11, 10);
    Run(enemy, 2.0f);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
    EXPECT_EQ(enemy->fPos.y, 300.0f);
    EXPECT_GT(enemy->fPos.x, 400.0f); // heading 0: toward +x
}

TEST_F(EnemyMoveTest, PatternsSixAndSevenCrossOnAGentleWave) {
    for (int pattern : {6, 7}) {
        CEnemy01* enemy = Spawn(0.0f, 300.0f, 11, pattern);
        const float x0 = enemy->fPos.x;
        float highest = enemy->fPos.y;
        float lowest = enemy->fPos.y;
        // Updated one step at a time, unlike Run, to catch the extremes of the wave. 120 updates
        // last 2.016 s and carry it 56.4 sideways.
        for (int i = 0; i < 120; ++i) {
            enemy->pMove->Update();
            highest = std::max(highest, enemy->fPos.y);
            lowest = std::min(lowest, enemy->fPos.y);
        }
        EXPECT_NEAR(enemy->fPos.x - x0, (pattern == 6 ? -28.0f : 28.0f) * 120 * kDt, 1e-3);
        EXPECT_NEAR(highest - lowest, 20.0f / 3.1415927f, 0.05f); // amplitude 10/pi
        EXPECT_EQ(enemy->pAttack->iFiring, 1);
    }
}

TEST_F(EnemyMoveTest, PatternNineHundredFollowsTheScroll) {
    CEnemy01* enemy = Spawn(400.0f, 300.0f, 11, 900);
    Run(enemy, 0.504f);
    EXPECT_NEAR(enemy->fPos.x, 400.0f - 25.0f * 30 * kDt, 1e-3);
    // The first 30 updates moved it 12.6 at 25 a second and the next 30 move it 50.4 at 100, which
    // is why the total is written with 125.
    World().ScrollSpeed = -100.0f;
    Run(enemy, 0.504f);
    EXPECT_NEAR(enemy->fPos.x, 400.0f - 125.0f * 30 * kDt, 1e-3);
    EXPECT_EQ(enemy->pAttack->iFiring, 0);
}

TEST_F(EnemyMoveTest, PatternNineNineEightBouncesInsideItsBox) {
    // It starts outside the box on both axes, and one update brings it to the nearest corner.
    CEnemy01* still = Spawn(300.0f, 400.0f, 11, 998);
    still->pMove->Update();
    EXPECT_EQ(still->fPos.x, 335.0f);
    EXPECT_EQ(still->fPos.y, 350.0f);

    CEnemy01* enemy = Spawn(400.0f, 300.0f, 11, 998);
    enemy->fSpeedX = 100.0f; // it moves against its speeds
    enemy->fSpeedY = -80.0f;
    // 10.08 s at these speeds is about 1008 units across a width of 130 and 806 across a height of
    // 100, enough to meet each wall several times.
    for (int i = 0; i < 600; ++i) {
        enemy->pMove->Update();
        ASSERT_GE(enemy->fPos.x, 335.0f);
        ASSERT_LE(enemy->fPos.x, 465.0f);
        ASSERT_GE(enemy->fPos.y, 250.0f);
        ASSERT_LE(enemy->fPos.y, 350.0f);
    }
    // A bounce may turn the speed's sign but must keep its size.
    EXPECT_EQ(std::fabs(enemy->fSpeedX), 100.0f);
}

TEST_F(EnemyMoveTest, PatternNineNineNineStandsAtTheCentreFiring) {
    CEnemy01* enemy = Spawn(350.0f, 250.0f, 11, 999);
    Run(enemy, 1.0f);
    EXPECT_EQ(enemy->fPos.x, 400.0f);
    EXPECT_EQ(enemy->fPos.y, 300.0f);
    EXPECT_EQ(enemy->pAttack->iFiring, 1);
}

TEST_F(EnemyMoveTest, UnknownPatternsOnlyLetTimePass) {
    for (int pattern : {13, 500, 110}) {
        CEnemy01* enemy = Spawn(400.0f, 300.0f, 11, pattern);
        // A pattern that applied its speeds would carry the enemy 50.4 in these 60 updates, so an
        // unchanged x shows that nothing but fTime advances.
        enemy->fSpeedX = 50.0f;
        Run(enemy, 1.008f);
        EXPECT_EQ(enemy->fPos.x, 400.0f);
        EXPECT_NEAR(enemy->pMove->fTime, 1.008f, 1e-4);
        EXPECT_EQ(enemy->pAttack->iFiring, 0);
    }
}

} // namespace
