// Scenery shared by the full-screen pictures: night skies with stars, the receding teal grid, the
// enemies' lit spheres and a soft-edged card for the ending's portrait slides.
#pragma once

#include <cairo.h>

#include "Palette.h"

namespace pictures {

void PaintNightSky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, unsigned seed, int stars);
// The floor grid from the horizon line down to the bottom edge, lines fanning from (vanishX, horizonY).
void PaintFloorGrid(cairo_t* cr, double w, double h, double horizonY, double vanishX, Rgb colour,
                    double alpha);
void PaintSphere(cairo_t* cr, double x, double y, double r, Rgb colour);
// Cyan streaks behind a flyer: `count` lines ending near (x, y), running back along -x.
void PaintSpeedLines(cairo_t* cr, double x, double y, double spread, double length, int count, unsigned seed);
// Starts a portrait card: content drawn until FinishCard is clipped to the card's rounded shape.
void BeginCard(cairo_t* cr, double w, double h);
void FinishCard(cairo_t* cr, double w, double h, Rgb frame);

} // namespace pictures
