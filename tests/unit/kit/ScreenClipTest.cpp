// 2D triangles cut to the surface: what is left covers exactly the part inside, keeps every
// pixel's texel, keeps the order of drawing, and the untouched batch is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gl/ScreenClip.h"

namespace kit::gl {
namespace {

constexpr float kW = 800, kH = 600;
constexpr Area kScreen{kW, kH};

// A texture mapping that is an affine function of the position, as the 2D batch's quads have.
Vertex2D Corner(float x, float y) {
    Vertex2D v;
    v.x = x;
    v.y = y;
    v.u = 0.25f * x - 0.5f * y + 3;
    v.v = 0.125f * x + 0.75f * y - 7;
    return v;
}

float Area(const std::vector<Vertex2D>& triangles) {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vertex2D &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(ScreenClipTest, WhatIsLeftCoversTheInsidePartWithTheSameTexels) {
    const struct {
        const char* what;
        Vertex2D a, b, c;
        float insideArea;
    } cases[] = {
        {"over the right edge", Corner(780, 100), Corner(840, 100), Corner(780, 160),
         20 * 60 - 0.5f * 20 * 20},
        {"over the top-left corner", Corner(-10, -10), Corner(30, -10), Corner(-10, 30), 0.5f * 20 * 20},
        {"across the whole screen", Corner(-2000, -2000), Corner(4000, -2000), Corner(-2000, 4000), kW * kH},
        {"wholly off the bottom", Corner(10, 610), Corner(50, 610), Corner(10, 700), 0},
        {"off two sides but crossing the corner's diagonal", Corner(790, -50), Corner(850, 10),
         Corner(850, -50), 0},
    };
    for (const auto& c : cases) {
        std::vector<Vertex2D> out;
        ASSERT_TRUE(ClipTrianglesToArea({c.a, c.b, c.c}, kScreen, out)) << c.what;
        EXPECT_NEAR(Area(out), c.insideArea, 0.01f * (1 + c.insideArea)) << c.what;
        for (const Vertex2D& v : out) {
            EXPECT_TRUE(v.x >= 0 && v.x <= kW && v.y >= 0 && v.y <= kH)
                << c.what << ": " << v.x << ", " << v.y;
            const Vertex2D expected = Corner(v.x, v.y);
            EXPECT_NEAR(v.u, expected.u, 1e-3f) << c.what;
            EXPECT_NEAR(v.v, expected.v, 1e-3f) << c.what;
        }
    }
}

TEST(ScreenClipTest, ABatchInsideIsLeftAloneAndACutOneKeepsItsOrderAndPaint) {
    std::vector<Vertex2D> batch = {Corner(0, 0), Corner(800, 0), Corner(800, 600)};
    std::vector<Vertex2D> out = {Corner(1, 1)};
    EXPECT_FALSE(ClipTrianglesToArea(batch, kScreen, out)) << "corners on the edges are inside";
    EXPECT_EQ(out.size(), 1u);

    Vertex2D red = Corner(100, 100), green = Corner(-100, 200), blue = Corner(300, 300);
    red.r = 200;
    green.g = 200;
    blue.b = 200;
    blue.textureAlpha = 0;
    batch = {Corner(10, 10), Corner(20, 10), Corner(20, 20), red,           green,
             blue,           Corner(30, 30), Corner(40, 30), Corner(40, 40)};
    ASSERT_TRUE(ClipTrianglesToArea(batch, kScreen, out));
    ASSERT_GE(out.size(), 9u);
    EXPECT_EQ(out.size() % 3, 0u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].x, batch[i].x) << "the first triangle comes first";
        EXPECT_EQ(out[out.size() - 3 + i].x, batch[6 + i].x) << "the last triangle comes last";
    }
    for (size_t i = 3; i + 3 < out.size(); ++i) {
        EXPECT_EQ(out[i].b, 200) << "a cut triangle takes its last corner's paint";
        EXPECT_EQ(out[i].textureAlpha, 0);
    }
}

} // namespace
} // namespace kit::gl
