// Tessellation of the 2D primitives into the sprite batch's triangles (or segments), in screen
// pixels.
#pragma once

#include "gl/ScreenClip.h"
#include "gl/SpriteBatch.h"

namespace kit::gl {

struct ImageCell {
    float x = 0, y = 0, w = 0, h = 0; // texels
};

// Fills pixels x1..x2-1, y1..y2-1.
void AddFilledRect(SpriteBatch& batch, float x1, float y1, float x2, float y2, const Vertex2D& paint);
// A one-pixel frame around the same pixels.
void AddRectOutline(SpriteBatch& batch, float x1, float y1, float x2, float y2, const Vertex2D& paint);
// How many straight pieces a circle of this radius (its outer edge) is drawn as: as few as keep
// every piece within `tolerance` pixels of the true circle, 16 to 180. A reduced circle may stray
// half a pixel, for about half the pieces.
constexpr float kCircleTolerance = 0.15f;
constexpr float kReducedCircleTolerance = 0.5f;
int CircleSegments(float radius, float tolerance = kCircleTolerance);
// Only the pieces of the ring (or disc) that reach into `area` are added: the lock-on's rings
// start as large as the screen's diagonal and would otherwise send thousands of pieces nowhere.
void AddCircle(SpriteBatch& batch, float cx, float cy, float radius, bool filled, float thickness,
               const Vertex2D& paint, const Area& area, float tolerance = kCircleTolerance);
// A one-pixel ring as the batch's segments, in the reduced circle's pieces, for GL lines.
void AddCircleOutline(SpriteBatch& batch, float cx, float cy, float radius, const Vertex2D& paint,
                      const Area& area);
void AddSegment(SpriteBatch& batch, float x1, float y1, float x2, float y2, const Vertex2D& paint);
void AddLine(SpriteBatch& batch, float x1, float y1, float x2, float y2, float thickness,
             const Vertex2D& paint);
// The cell stretched over the rectangle (x1, y1) - (x2, y2).
void AddImageRect(SpriteBatch& batch, const ImageCell& cell, float x1, float y1, float x2, float y2,
                  const Vertex2D& paint);
// The cell centred at (cx, cy), scaled and turned by `angle` (clockwise on screen, y down); only
// `part` of it (a rectangle of the cell's texels) is drawn, where it lies in the whole cell.
void AddImageRotated(SpriteBatch& batch, const ImageCell& cell, const ImageCell& part, float cx, float cy,
                     float scale, float angle, const Vertex2D& paint);

} // namespace kit::gl
