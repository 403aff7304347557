// The background grid, break effects, explosions and shot sparks: wrapping, pulsing, animation
// frames, fading and the world's drift.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "effect/BackGround.h"
#include "effect/BreakEffect.h"
#include "effect/Explode.h"
#include "effect/ShotSpark.h"

namespace {

// Builds each effect with new and calls its Move by hand, so that one call is exactly one step of
// OneFrameTime and nothing else in the world interferes. Move returns 1 as long as the effect
// lives; the call that ends it returns something else but leaves the object in place, so its
// position can still be read after the loop. ScrollSpeed has to be set before an effect is made
// where its birth scroll matters.
class EffectsTest : public GameFixture {};

TEST_F(EffectsTest, GridLinesScrollAndWrapInsideTheBox) {
    // The step is the scroll speed times the frame time of 0.0168 s: -25 gives -0.42 and -100
    // gives -1.68. Over 2000 frames that is 840 and 3360 pixels, so each line wraps several times
    // in a box 200 wide.
    const struct {
        float scroll;
        float step; // per frame
    } cases[] = {{-25.0f, -0.42f}, {-100.0f, -1.68f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        World().ScrollSpeed = c.scroll;
        auto& grid = *new CBackGround();
        for (int frame = 0; frame < 2000; ++frame) {
            const float before = grid.fLineX[0];
            grid.Move();
            for (const float x : grid.fLineX) {
                ASSERT_GE(x, 300.0f);
                ASSERT_LE(x, 500.0f); // the last line starts at 500 and leaves it with the first move
            }
            const float moved = grid.fLineX[0] - before;
            // At -0.42 a frame a wrapping line appears to move by +199.58; taking off the 200
            // gives -0.42 again, so a wrap must not lose or gain any distance.
            EXPECT_NEAR(moved > 100.0f ? moved - 200.0f : moved, c.step, 1e-3f); // a wrap jumps 200 right
        }
    }
}

TEST_F(EffectsTest, GridFadesInQuicklyThenPulses) {
    World().ScrollSpeed = 0.0f;
    auto& grid = *new CBackGround();
    // Starting from the opposite ends lets the first frame replace both values.
    float low = 255.0f, high = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        grid.Move();
    }
    EXPECT_GT(grid.fAlpha, 120.0f); // faded in within about a quarter of a second
    for (int frame = 0; frame < 300; ++frame) {
        grid.Move();
        low = std::min(low, grid.fAlpha);
        high = std::max(high, grid.fAlpha);
    }
    // The pulse swings 60 either way around 127. The 300 frames, about five seconds, have to be
    // long enough to reach both ends.
    EXPECT_NEAR(high, 187.0f, 1.0f);
    EXPECT_NEAR(low, 67.0f, 1.0f);
    // Starts a new frame log, so that the count below holds the grid's records only.
    kit::Flip();
    grid.Draw();
    EXPECT_EQ(kit::CurrentFrameLog().draws.size(), 440u);
}

TEST_F(EffectsTest, ExplosionShowsFiveFramesAlongItsHeading) {
    World().hImgExplode02[0] = kit::MakeScreen(8, 8, true);
    auto& boom = *new CExplode({400.0f, 300.0f, 0.5f}, 1000.0f, 90.0f);
    std::vector<int> frames;
    // The call that ends the explosion is not recorded but still moves it: 20 frames are listed,
    // yet it travels 21 steps of 16.8 pixels, 352.8 in all.
    while (boom.Move() == 1) {
        frames.push_back(boom.Frame);
    }
    // Drawn once before its first move: frame 0 shows five times, the others four, 21 in all.
    const std::vector<int> expected = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
    EXPECT_EQ(frames, expected);
    // 21 moves at 1000 px/s straight down the screen.
    EXPECT_NEAR(boom.fPos.y - 300.0f, 21 * 16.8f, 0.5f);
    EXPECT_NEAR(boom.fPos.x, 400.0f, 1e-3f);
}

TEST_F(EffectsTest, SparksFadeWithinHalfASecondAndBendWithTheDrift) {
    World().ScrollSpeed = -25.0f;
    // A fixed seed gives the same fifty sparks on every run.
    SeedRand(5);
    for (int i = 0; i < 50; ++i) {
        auto& spark = *new CShotSpark({400.0f, 300.0f, 0.5f});
        ASSERT_GE(spark.Frame, 0);
        ASSERT_LT(spark.Frame, 30);
        ASSERT_GE(spark.fFadeSpeed, 510.0f);
        ASSERT_LE(spark.fFadeSpeed, 764.0f);
        const float speed = std::hypot(spark.fVel[0], spark.fVel[1]);
        ASSERT_GE(speed, 99.9f);
        ASSERT_LE(speed, 999.1f);
        // Starts at 1 to count the call that ends the spark as well. The bounds on its life follow
        // from the fade speeds if 255 is faded away: 255 / 764 is 0.33 s and 255 / 510 is 0.5 s,
        // each rounded up to whole frames.
        int frames = 1;
        while (spark.Move() == 1) {
            ++frames;
        }
        const float life = static_cast<float>(frames) * World().OneFrameTime;
        EXPECT_GE(life, 0.32f);
        EXPECT_LE(life, 0.52f);
    }
}

TEST_F(EffectsTest, ASparkThrownStraightUpBendsLeftWithTheWorld) {
    World().ScrollSpeed = -25.0f;
    auto& spark = *new CShotSpark({400.0f, 300.0f, 0.5f});
    // With no sideways speed of its own, whatever the spark moves in x comes from the scroll. The
    // slow fade keeps it alive through all 20 moves.
    spark.fVel[0] = 0.0f;
    spark.fVel[1] = -300.0f;
    spark.fFadeSpeed = 100.0f;
    for (int i = 0; i < 20; ++i) {
        spark.Move();
    }
    EXPECT_LT(spark.fPos.x, 399.0f);
}

TEST_F(EffectsTest, BreakEffectRestsThenDriftsWithItsBirthScrollAndFades) {
    World().ScrollSpeed = -25.0f;
    auto& piece = *new CBreakEffect(400.0f, 300.0f, 15.0f, 4.0f);
    // The sideways speed is the scroll at birth, -25, with up to 20 either way.
    EXPECT_GE(piece.fVel[0], -45.0f);
    EXPECT_LT(piece.fVel[0], -5.0f);
    EXPECT_GE(piece.fVel[1], -59.0f);
    EXPECT_LE(piece.fVel[1], 0.0f);
    for (int i = 0; i < 3; ++i) {
        const kit::Vec3& v = piece.fVertex[i];
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 4.0f, 1e-4f);
    }
    const kit::Vec3 start = piece.fPos;
    const float velX = piece.fVel[0];
    EXPECT_EQ(piece.Move(), 1);
    EXPECT_EQ(piece.fPos.x, start.x); // the first frame rests
    // Stopping the scroll now shows that the piece keeps the speed it was born with; if it read
    // the scroll on every move, the distance checked below would not fit.
    World().ScrollSpeed = 0.0f;
    // The resting move is left out and the one that ends the piece is counted, since that one
    // still shifts it. Even at the slowest speed, 5 pixels a second, a step is 0.084 pixels, so
    // being one step off would exceed the tolerance of 0.01.
    int frames = 1;
    while (piece.Move() == 1) {
        ++frames;
    }
    EXPECT_NEAR(piece.fPos.x - start.x, velX * World().OneFrameTime * static_cast<float>(frames), 0.01f);
    EXPECT_LE(static_cast<float>(frames) * World().OneFrameTime, 1.25f);
    for (int i = 0; i < 3; ++i) {
        const kit::Vec3& v = piece.fVertex[i];
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 4.0f, 1e-3f); // turns keep its size
    }
}

} // namespace
