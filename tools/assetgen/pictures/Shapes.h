// Small drawing helpers shared by every painter: colours, soft glows, capsules, stars and rings.
#pragma once

#include <cairo.h>

#include "Palette.h"

namespace pictures {

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
// A radial glow: `core` at the centre falling through `glow` to nothing at `radius`.
void FillGlow(cairo_t* cr, double x, double y, double radius, Rgb core, Rgb glow, double alpha = 1.0);
// A gradient stop list in one call: offsets and colours from the centre outwards.
void AddStop(cairo_pattern_t* pattern, double offset, Rgb colour, double alpha);
void PathCapsule(cairo_t* cr, double x0, double y0, double x1, double y1, double radius);
void PathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void PathStar(cairo_t* cr, double x, double y, int points, double outer, double inner, double turn);
void PathEllipse(cairo_t* cr, double x, double y, double rx, double ry, double turn = 0.0);
void FillBackground(cairo_t* cr, Rgb colour);
Rgb Mix(Rgb a, Rgb b, double t);

} // namespace pictures
