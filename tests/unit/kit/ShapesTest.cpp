// Circles in the 2D batch: only the pieces of a ring that reach into the surface are added, and a
// ring that reaches into it anywhere keeps every piece that does; a one-pixel outline may be lines.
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

// A one-pixel outline drawn as lines: its segments run from end to end round the circle at its
// radius, in the reduced circle's pieces, and those wholly off the screen are left out.
TEST(ShapesTest, ACircleOutlineIsAClosedRunOfSegmentsOnTheScreen) {
    const struct {
        const char* what;
        float cx, cy, radius;
        bool whole; // every piece is on the screen
    } cases[] = {
        {"a marker's ring in the middle", 400.5f, 300.5f, 120, true},
        {"a settled lock-on ring", 100.5f, 80.5f, 20, true},
        {"a ring around the whole screen", 400, 300, 600, false},
        {"a lock-on ring through the far corner", 790, 590, 980, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteBatch batch;
        AddCircleOutline(batch, c.cx, c.cy, c.radius, Vertex2D{}, kScreen);
        const std::vector<Vertex2D>& v = batch.Vertices();
        ASSERT_EQ(v.size() % 2, 0u);
        const size_t segments = static_cast<size_t>(CircleSegments(c.radius, kReducedCircleTolerance));
        EXPECT_EQ(v.size() / 2 == segments, c.whole);
        EXPECT_LE(v.size() / 2, segments);
        for (size_t i = 0; i < v.size(); i += 2) {
            EXPECT_NEAR(std::hypot(v[i].x - c.cx, v[i].y - c.cy), c.radius, 0.01f);
            const bool onScreen =
                std::max(v[i].x, v[i + 1].x) >= 0 && std::min(v[i].x, v[i + 1].x) <= kScreen.w &&
                std::max(v[i].y, v[i + 1].y) >= 0 && std::min(v[i].y, v[i + 1].y) <= kScreen.h;
            EXPECT_TRUE(onScreen) << "segment " << i / 2 << " lies wholly off the screen";
        }
        if (c.whole) {
            for (size_t i = 2; i < v.size(); i += 2) {
                EXPECT_FLOAT_EQ(v[i].x, v[i - 1].x) << "segment " << i / 2 << " starts where the last ended";
                EXPECT_FLOAT_EQ(v[i].y, v[i - 1].y);
            }
            EXPECT_NEAR(v.back().x, v.front().x, 0.01f) << "the ring closes";
            EXPECT_NEAR(v.back().y, v.front().y, 0.01f);
        }
    }
    SpriteBatch batch;
    AddCircleOutline(batch, 900, 300, 90, Vertex2D{}, kScreen);
    EXPECT_TRUE(batch.Empty()) << "a ring just off the right edge";
}

} // namespace
} // namespace kit::gl
