// Circles in the 2D batch: only the pieces of a ring that reach into the surface are added, and a
// ring that reaches into it anywhere keeps every piece that does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gl/Shapes.h"

namespace kit::gl {
namespace {

constexpr Area kScreen{800, 600};

// Pieces of the ring, and how many of them reach into the screen (a corner inside, or straddling
// it; the screen's own corners inside a piece count too, judged by the piece's bounds).
struct Pieces {
    size_t added = 0;
    size_t reaching = 0;
};

Pieces Count(const SpriteBatch& batch) {
    Pieces pieces;
    const std::vector<Vertex2D>& v = batch.Vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const float left = std::min({v[i].x, v[i + 1].x, v[i + 2].x});
        const float right = std::max({v[i].x, v[i + 1].x, v[i + 2].x});
        const float top = std::min({v[i].y, v[i + 1].y, v[i + 2].y});
        const float bottom = std::max({v[i].y, v[i + 1].y, v[i + 2].y});
        ++pieces.added;
        if (right >= 0 && left <= kScreen.w && bottom >= 0 && top <= kScreen.h) ++pieces.reaching;
    }
    return pieces;
}

TEST(ShapesTest, ACircleAddsOnlyPiecesThatReachTheSurface) {
    const struct {
        const char* what;
        float cx, cy, radius;
        bool filled;
        bool anyAdded;
        bool allAdded; // every one of the circle's 2 x segments triangles
    } cases[] = {
        {"a ring in the middle", 400, 300, 100, false, true, true},
        {"a disc in the middle", 400, 300, 50, true, true, true},
        {"a ring around the whole screen", 400, 300, 600, false, false, false},
        {"a ring whose arc crosses the screen", 0, 0, 500, false, true, false},
        {"a ring just off the right edge", 900, 300, 90, false, false, false},
        {"a disc just off the top", 400, -60, 50, true, false, false},
        {"a lock-on ring through the far corner", 790, 590, 980, false, true, false},
        {"the same ring just past that corner", 790, 590, 990, false, false, false},
    };
    for (const auto& c : cases) {
        SpriteBatch batch;
        AddCircle(batch, c.cx, c.cy, c.radius, c.filled, 1, Vertex2D{}, kScreen);
        const Pieces pieces = Count(batch);
        EXPECT_EQ(pieces.added > 0, c.anyAdded) << c.what;
        EXPECT_EQ(pieces.reaching, pieces.added) << c.what << ": a piece wholly off the screen was added";
        if (c.allAdded) {
            const float outer = c.filled ? c.radius : c.radius + 0.5f;
            const size_t segments = static_cast<size_t>(CircleSegments(outer));
            EXPECT_EQ(pieces.added, (c.filled ? 1 : 2) * segments) << c.what;
        }
    }
}

// Every piece keeps within the tolerance of the true circle, and one piece fewer would not: a
// circle is drawn as finely as asked, and no finer. A reduced circle has about half the pieces.
TEST(ShapesTest, ACircleHasJustThePiecesItsRadiusNeeds) {
    for (const float tolerance : {kCircleTolerance, kReducedCircleTolerance}) {
        for (const float radius : {0.5f, 3.0f, 20.0f, 20.5f, 90.5f, 120.5f, 400.0f, 980.0f}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", tolerance " << tolerance);
            const int segments = CircleSegments(radius, tolerance);
            ASSERT_GE(segments, 16);
            ASSERT_LE(segments, 180);
            const auto stray = [radius](int n) {
                return radius * (1.0f - std::cos(3.14159265f / static_cast<float>(n)));
            };
            if (segments < 180) {
                EXPECT_LE(stray(segments), tolerance + 1e-4f);
            }
            if (segments > 16) {
                EXPECT_GT(stray(segments - 1), tolerance - 1e-4f);
            }
        }
    }
    EXPECT_LT(CircleSegments(120.5f), 70); // the lock-on marker's outer ring: it had 180
    EXPECT_LT(CircleSegments(120.5f, kReducedCircleTolerance), 40);
}

} // namespace
} // namespace kit::gl
