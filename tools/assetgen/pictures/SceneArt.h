// Painters of the full-screen pictures: the maker's splash, the logo screen, the key visual with
// Oru, the game-over picture and the plain black and white covers.
#pragma once

#include <cairo.h>

#include "Palette.h"

namespace pictures {

void PaintSolid(cairo_t* cr, Rgb colour);
void PaintMakerSplash(cairo_t* cr, double w, double h);
void PaintLogoScreen(cairo_t* cr, double w, double h);
void PaintKeyVisual(cairo_t* cr, double w, double h);
void PaintGameOver(cairo_t* cr, double w, double h);

// The maker's name on the splash.
inline constexpr const char* kStudioName = "ZENTROVA WORKS";

} // namespace pictures
