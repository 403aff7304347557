// 2D triangles cut to the surface they are drawn on. A software renderer without a guard band
// (Mesa's llvmpipe) sends every triangle that crosses the surface's edge, and every triangle
// batched with it, down its slow clipping path: a smoke puff or a ring reaching past the edge
// made the whole scene's sprites pay for it.
#pragma once

#include <initializer_list>
#include <vector>

#include "gl/SpriteBatch.h"

namespace kit::gl {

// The pixels of the surface drawn on, 0..w by 0..h.
struct Area {
    float w = 0, h = 0;
};

// True when a convex piece with these corners lies wholly beyond one of the area's edges.
bool BeyondAnEdge(std::initializer_list<const Vertex2D*> corners, const Area& area);

// Fills `out` with the parts of `triangles` (three corners each, in pixels) that lie in the
// area, in the same order, and returns true; returns false and leaves `out` alone when
// every triangle already lies inside. A corner made where an edge is cut takes the texel the edge
// had there, so every pixel samples what it did, and the paint of the triangle's provoking (last)
// corner.
bool ClipTrianglesToArea(const std::vector<Vertex2D>& triangles, const Area& area,
                         std::vector<Vertex2D>& out);

} // namespace kit::gl
