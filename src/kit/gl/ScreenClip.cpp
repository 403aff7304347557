// Sutherland-Hodgman against the surface's four edges, one triangle at a time.
#include "gl/ScreenClip.h"

#include <array>
#include <cstddef>

namespace kit::gl {

namespace {

// A triangle cut by four edges has at most seven corners.
constexpr size_t kMostCorners = 7;

// Only the first count corners mean anything. Each cut of a convex piece adds at most one corner,
// so three corners and four cuts fit the array.
struct Polygon {
    std::array<Vertex2D, kMostCorners> corners;
    size_t count = 0;
};

// Single bits, so that OR over a triangle's corners gives the edges to cut by, and AND gives the
// edges all of them lie beyond.
enum Side : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The area's edges the point lies beyond, one bit each.
unsigned Beyond(const Vertex2D& v, const Area& area) {
    return (v.x < 0 ? kLeft : 0u) | (v.x > area.w ? kRight : 0u) | (v.y < 0 ? kTop : 0u) |
           (v.y > area.h ? kBottom : 0u);
}

// Signed distance inside the edge: x - 0, w - x, y - 0 or h - y.
float Inside(const Vertex2D& v, Side side, const Area& area) {
    switch (side) {
    case kLeft:
        return v.x;
    case kRight:
        return area.w - v.x;
    case kTop:
        return v.y;
    default:
        return area.h - v.y;
    }
}

Vertex2D Between(const Vertex2D& a, const Vertex2D& b, float t) {
    Vertex2D v = a;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}

// A point exactly on the edge is put there exactly, so the cut lines up with the pixel border.
void SnapToEdge(Vertex2D& v, Side side, const Area& area) {
    switch (side) {
    case kLeft:
        v.x = 0;
        break;
    case kRight:
        v.x = area.w;
        break;
    case kTop:
        v.y = 0;
        break;
    default:
        v.y = area.h;
        break;
    }
}

// Walks the outline and keeps the corners inside, adding a new one wherever a side crosses the
// edge. With da = 10 and db = -30 the cut falls at t = 10 / 40 = 0.25. One distance is negative
// and the other is not, so the divisor is never zero. An empty polygon stays empty.
Polygon CutBy(const Polygon& in, Side side, const Area& area) {
    Polygon out;
    for (size_t i = 0; i < in.count; ++i) {
        const Vertex2D& a = in.corners[i];
        const Vertex2D& b = in.corners[(i + 1) % in.count];
        const float da = Inside(a, side, area), db = Inside(b, side, area);
        if (da >= 0) out.corners[out.count++] = a;
        if ((da >= 0) != (db >= 0)) {
            Vertex2D cut = Between(a, b, da / (da - db));
            SnapToEdge(cut, side, area);
            out.corners[out.count++] = cut;
        }
    }
    return out;
}

void AddClipped(const Vertex2D* corner, unsigned beyond, const Area& area, std::vector<Vertex2D>& out) {
    Polygon polygon;
    polygon.corners = {corner[0], corner[1], corner[2]};
    polygon.count = 3;
    for (const Side side : {kLeft, kRight, kTop, kBottom}) {
        // Edges no corner lies beyond can be skipped: cutting only makes points between existing
        // corners, so it never reaches past a new edge.
        if ((beyond & side) != 0) polygon = CutBy(polygon, side, area);
    }
    // Fans out from corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4), and fewer than three
    // give nothing.
    for (size_t i = 1; i + 1 < polygon.count; ++i) {
        for (const Vertex2D* v : {&polygon.corners[0], &polygon.corners[i], &polygon.corners[i + 1]}) {
            Vertex2D painted = corner[2];
            painted.x = v->x;
            painted.y = v->y;
            painted.u = v->u;
            painted.v = v->v;
            out.push_back(painted);
        }
    }
}

} // namespace

bool BeyondAnEdge(std::initializer_list<const Vertex2D*> corners, const Area& area) {
    // A triangle can miss the area and still give false: corners beyond the left, the top and both
    // share no bit. AddClipped then cuts such a piece down to nothing.
    unsigned everyCorner = kLeft | kRight | kTop | kBottom;
    for (const Vertex2D* corner : corners)
        everyCorner &= Beyond(*corner, area);
    return everyCorner != 0;
}

bool ClipTrianglesToArea(const std::vector<Vertex2D>& triangles, const Area& area,
                         std::vector<Vertex2D>& out) {
    // Corners left over after the last full triangle are ignored: of eight, six are used.
    const size_t whole = triangles.size() - triangles.size() % 3;
    size_t first = 0;
    while (first < whole && (Beyond(triangles[first], area) | Beyond(triangles[first + 1], area) |
                             Beyond(triangles[first + 2], area)) == 0) {
        first += 3;
    }
    if (first == whole) return false;
    // The leading triangles found inside are copied in one go. `out` must be a different vector
    // from `triangles`, which is still read below.
    out.assign(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(first));
    for (size_t i = first; i < whole; i += 3) {
        const Vertex2D* corner = &triangles[i];
        const unsigned beyond = Beyond(corner[0], area) | Beyond(corner[1], area) | Beyond(corner[2], area);
        if (beyond == 0) {
            out.insert(out.end(), corner, corner + 3);
        } else if (!BeyondAnEdge({&corner[0], &corner[1], &corner[2]}, area)) {
            AddClipped(corner, beyond, area, out);
        }
    }
    return true;
}

} // namespace kit::gl
