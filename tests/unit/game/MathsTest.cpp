// The maths helpers at the values the game relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"

namespace {

// The screen and 3D hit points the aiming helpers read live in World(), so each of those tests
// sets them before calling a helper.
class MathsTest : public GameFixture {};

// Screen y grows downward, so a point above the target, at y 90, heads down at about 90 degrees.
// Right is 360, which keeps 0 for a point exactly on the target. The depths differ (123 against
// 0.5) and must not affect the result.
TEST_F(MathsTest, AimAtGivesScreenHeadingsWithRightAsThreeSixty) {
    World().PlayerHitScrPos = {100.0f, 100.0f, 0.5f};
    const struct {
        float x, y;
        float expected;
    } cases[] = {
        {100, 100, 0.0f}, {90, 100, 360.0f}, {110, 100, 180.0f}, {100, 90, 89.999992f}, {100, 110, 270.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AimAt({c.x, c.y, 123.0f}), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(MathsTest, AngleToPlayerUsesTheThreeDHitPoint) {
    // The screen hit point is put elsewhere, so reading it by mistake would give another angle.
    World().PlayerHitScrPos = {0.0f, 0.0f, 0.0f};
    World().PlayerHitPos = {400.0f, 300.0f, 410.0f};
    EXPECT_EQ(AngleToPlayer({390.0f, 300.0f, 0.0f}), 360.0f);
    EXPECT_EQ(AngleToPlayer({400.0f, 310.0f, 0.0f}), 270.0f);
}

TEST_F(MathsTest, PanFollowsScreenXAndClamps) {
    const struct {
        float x;
        int pan;
    } cases[] = {{0, -255}, {400, 0}, {800, 255}, {-100, -255}, {1000, 255}, {600, 127}};
    // 600 is halfway to the right edge: 200 * 255 / 400 = 127.5, cut to 127.
    for (const auto& c : cases) {
        EXPECT_EQ(PanFromX(c.x), c.pan) << c.x;
    }
}

TEST_F(MathsTest, RandomSequenceFromSeedFive) {
    SeedRand(5);
    for (int expected : {54, 28693, 12255, 24449, 27660, 31430}) {
        EXPECT_EQ(Rand(), expected);
    }
}

TEST_F(MathsTest, RandRangeAddsWholeStepsBelowHi) {
    SeedRand(5);
    int lowest = 100, highest = -100;
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is excluded, so a span of one leaves only the lower bound.
        EXPECT_EQ(RandRange(0.0f, 1.0f), 0.0f);
        const float r = RandRange(-20.0f, 20.0f);
        ASSERT_EQ(r, std::trunc(r));
        lowest = std::min(lowest, static_cast<int>(r));
        highest = std::max(highest, static_cast<int>(r));
    }
    EXPECT_EQ(lowest, -20);
    // The largest draw, 32767, gives 32767 * 40 / 32768 = 39.99, cut to 39, and -20 + 39 = 19.
    EXPECT_EQ(highest, 19);
    SeedRand(5);
    EXPECT_EQ(RandRange(10.0f, 20.0f), 10.0f); // 54 * 10 / 32768 truncates to 0
}

TEST_F(MathsTest, TurnTowardAimsStraightWithinTheLimitAndTurnsByItBeyond) {
    World().PlayerHitScrPos = {200.0f, 100.0f, 0.0f};
    const struct {
        const char* name;
        float px, py, heading;
        float expected;
        int turned;
    } cases[] = {
        {"ahead", 200, 100, 0, 0.0f, 0},
        {"slightly below", 200, 102, 0, std::atan2(2.0f, 100.0f) * 57.295776f, 0},
        {"behind, a little below", 0, 110, 0, 5.0f, 1},
        {"behind, a little above", 0, 90, 0, -5.0f, -1},
        {"straight behind", 0, 100, 0, 5.0f, 1},
        {"heading down, player right", 200, 100, 90, 85.0f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World().PlayerHitScrPos = {c.px, c.py, 0.0f};
        // 99 is no valid result, so the check also proves that turned is written when no limited
        // turn happens.
        int turned = 99;
        // With the player at (0, 110) the bearing is about 174 degrees, so the heading moves only
        // 5 and turned is 1. Dead behind is a tie and turns positive.
        EXPECT_NEAR(TurnToward({100.0f, 100.0f, 0.0f}, 300.0f, c.heading, 5.0f, &turned), c.expected, 1e-3f);
        EXPECT_EQ(turned, c.turned);
    }
}

TEST_F(MathsTest, TurnTowardOnThePlayerWantsStraightDown) {
    World().PlayerHitScrPos = {100.0f, 100.0f, 0.0f};
    int turned = 99;
    // The 10 degrees from 80 to 90 fit within the limit of 20, so the wanted heading shows in
    // full.
    EXPECT_NEAR(TurnToward({100.0f, 100.0f, 0.0f}, 300.0f, 80.0f, 20.0f, &turned), 90.0f, 1e-3f);
    EXPECT_EQ(turned, 0);
}

TEST(Maths, VectorHelpers) {
    kit::Vec3 out;
    VecAdd(out, {1, 2, 3}, {10, 20, 30});
    EXPECT_EQ(out.x, 11.0f);
    EXPECT_EQ(out.y, 22.0f);
    EXPECT_EQ(out.z, 33.0f);
    kit::Matrix m;
    m.m[0][1] = 2.0f;   // x feeds y
    m.m[3][0] = 100.0f; // translation
    m.m[3][2] = -1.0f;
    // The vector is a row with an implied w of 1, and the matrix starts as identity: y = 2 + 1 * 2
    // = 4, x = 1 + 100.
    VecTransform(out, {1, 2, 3}, m);
    EXPECT_EQ(out.x, 101.0f);
    EXPECT_EQ(out.y, 4.0f);
    EXPECT_EQ(out.z, 2.0f);
}

TEST(Maths, FloatWrappersRoundToSinglePrecision) {
    EXPECT_EQ(Ceil(1.25f), 2.0f);
    EXPECT_EQ(Ceil(-1.25f), -1.0f);
    EXPECT_EQ(Sqrt(2.0f), static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(Acos(0.0f), 1.5707964f);
}

} // namespace
