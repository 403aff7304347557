// Painters of the HUD and the banners: score board, Oru's faces and icon, the pause banner, the two
// stage names and the window icon.
#pragma once

#include <cairo.h>

namespace pictures {

void PaintScoreBoard(cairo_t* cr, double w, double h);
// Faces by lives left: 0 confident, 1 determined, 2 worried, 3 downed.
void PaintOruFace(cairo_t* cr, int face, double w, double h);
void PaintOruIcon(cairo_t* cr, double w, double h);
void PaintPauseBanner(cairo_t* cr, double w, double h);
void PaintStageName(cairo_t* cr, int stage, double w, double h);
void PaintWindowIcon(cairo_t* cr, double w, double h);

// The name of the second stage, shown in its banner.
inline constexpr const char* kSecondStageName = "MIDNIGHT SKYLINE";

} // namespace pictures
