// 2D primitive tessellation. Pixel centres sit at +0.5, so lines and circles are centred on
// the pixel they name, and rectangles run along pixel edges.
#include "gl/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kit::gl {

namespace {

constexpr float kPi = 3.14159265f;

Vertex2D At(const Vertex2D& paint, float x, float y, float u = 0, float v = 0) {
    Vertex2D vertex = paint;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

constexpr int kMinSegments = 16, kMaxSegments = 180;

struct Direction {
    float c, s;
};

// The directions of a circle's segment ends, worked out once per segment count: the lock-on's
// rings alone would take some seventy thousand sines and cosines a frame.
const std::vector<Direction>& SegmentEnds(int segments) {
    static std::array<std::vector<Direction>, kMaxSegments + 1> ends;
    std::vector<Direction>& table = ends[static_cast<size_t>(segments)];
    if (table.empty()) {
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            table.push_back({std::cos(a), std::sin(a)});
        }
    }
    return table;
}

// True when the ring between the two radii has no pixel in the area: the area lies wholly inside
// its hole, or wholly beyond its outer edge.
bool RingMissesArea(float cx, float cy, float inner, float outer, const Area& area) {
    const float farX = std::max(cx, area.w - cx), farY = std::max(cy, area.h - cy);
    if (farX * farX + farY * farY < inner * inner) return true;
    const float nearX = std::clamp(cx, 0.0f, area.w) - cx, nearY = std::clamp(cy, 0.0f, area.h) - cy;
    return nearX * nearX + nearY * nearY > outer * outer;
}

} // namespace

// A chord of a piece of angle a strays r(1 - cos(a/2)) from the circle at its middle. Each piece
// of a software renderer's ring is a pair of triangles to set up: the lock-on marker's rings of 90
// and 120 pixels had 135 and 180 pieces, over three times what a pixel can show.
int CircleSegments(float radius, float tolerance) {
    if (radius <= tolerance) return kMinSegments;
    const float piece = 2.0f * std::acos(1.0f - tolerance / radius);
    return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / piece)), kMinSegments, kMaxSegments);
}

void AddFilledRect(SpriteBatch& batch, float x1, float y1, float x2, float y2, const Vertex2D& paint) {
    if (x2 <= x1 || y2 <= y1) return;
    batch.AddQuad(At(paint, x1, y1), At(paint, x2, y1), At(paint, x2, y2), At(paint, x1, y2));
}

void AddRectOutline(SpriteBatch& batch, float x1, float y1, float x2, float y2, const Vertex2D& paint) {
    if (x2 <= x1 || y2 <= y1) return;
    AddFilledRect(batch, x1, y1, x2, y1 + 1, paint);
    if (y2 - y1 > 1) AddFilledRect(batch, x1, y2 - 1, x2, y2, paint);
    AddFilledRect(batch, x1, y1 + 1, x1 + 1, y2 - 1, paint);
    if (x2 - x1 > 1) AddFilledRect(batch, x2 - 1, y1 + 1, x2, y2 - 1, paint);
}

void AddCircle(SpriteBatch& batch, float cx, float cy, float radius, bool filled, float thickness,
               const Vertex2D& paint, const Area& area, float tolerance) {
    if (radius <= 0) return;
    const float outer = filled ? radius : radius + thickness * 0.5f;
    const int segments = CircleSegments(outer, tolerance);
    const float inner = filled ? 0 : std::max(0.0f, radius - thickness * 0.5f);
    if (RingMissesArea(cx, cy, inner, outer, area)) return;
    const std::vector<Direction>& ends = SegmentEnds(segments);
    for (int i = 0; i < segments; ++i) {
        const float c0 = ends[i].c, s0 = ends[i].s, c1 = ends[i + 1].c, s1 = ends[i + 1].s;
        const Vertex2D outer0 = At(paint, cx + c0 * outer, cy + s0 * outer);
        const Vertex2D outer1 = At(paint, cx + c1 * outer, cy + s1 * outer);
        const Vertex2D inner0 = At(paint, cx + c0 * inner, cy + s0 * inner);
        const Vertex2D inner1 = At(paint, cx + c1 * inner, cy + s1 * inner);
        if (BeyondAnEdge({&inner0, &outer0, &outer1, &inner1}, area)) continue;
        if (inner <= 0) {
            batch.AddTriangle(inner0, outer0, outer1); // inner0 is the centre
            continue;
        }
        batch.AddQuad(inner0, outer0, outer1, inner1);
    }
}

void AddCircleOutline(SpriteBatch& batch, float cx, float cy, float radius, const Vertex2D& paint,
                      const Area& area) {
    if (radius <= 0 || RingMissesArea(cx, cy, radius - 0.5f, radius + 0.5f, area)) return;
    const int segments = CircleSegments(radius, kReducedCircleTolerance);
    const std::vector<Direction>& ends = SegmentEnds(segments);
    for (int i = 0; i < segments; ++i) {
        const Vertex2D from = At(paint, cx + ends[i].c * radius, cy + ends[i].s * radius);
        const Vertex2D to = At(paint, cx + ends[i + 1].c * radius, cy + ends[i + 1].s * radius);
        if (!BeyondAnEdge({&from, &to}, area)) batch.AddSegment(from, to);
    }
}

void AddSegment(SpriteBatch& batch, float x1, float y1, float x2, float y2, const Vertex2D& paint) {
    batch.AddSegment(At(paint, x1, y1), At(paint, x2, y2));
}

void AddLine(SpriteBatch& batch, float x1, float y1, float x2, float y2, float thickness,
             const Vertex2D& paint) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    const float half = std::max(thickness, 1.0f) * 0.5f;
    const float nx = -dy / length * half, ny = dx / length * half;
    batch.AddQuad(At(paint, x1 + nx, y1 + ny), At(paint, x2 + nx, y2 + ny), At(paint, x2 - nx, y2 - ny),
                  At(paint, x1 - nx, y1 - ny));
}

void AddImageRect(SpriteBatch& batch, const ImageCell& cell, float x1, float y1, float x2, float y2,
                  const Vertex2D& paint) {
    const float u1 = cell.x, v1 = cell.y, u2 = cell.x + cell.w, v2 = cell.y + cell.h;
    batch.AddQuad(At(paint, x1, y1, u1, v1), At(paint, x2, y1, u2, v1), At(paint, x2, y2, u2, v2),
                  At(paint, x1, y2, u1, v2));
}

void AddImageRotated(SpriteBatch& batch, const ImageCell& cell, const ImageCell& part, float cx, float cy,
                     float scale, float angle, const Vertex2D& paint) {
    const float midU = cell.x + cell.w * 0.5f, midV = cell.y + cell.h * 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](float u, float v) {
        const float ox = (u - midU) * scale, oy = (v - midV) * scale;
        return At(paint, cx + ox * c - oy * s, cy + ox * s + oy * c, u, v);
    };
    const float u1 = part.x, v1 = part.y, u2 = part.x + part.w, v2 = part.y + part.h;
    batch.AddQuad(corner(u1, v1), corner(u2, v1), corner(u2, v2), corner(u1, v2));
}

} // namespace kit::gl
