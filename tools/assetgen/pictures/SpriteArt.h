// Painters of the play sprites: the heroine's shot, hit marker and hit flash, enemy and reflected
// bullets and laser segments, the lock-on sight and the side-winder missile.
#pragma once

#include <cairo.h>

#include "Palette.h"

namespace pictures {

void PaintShot(cairo_t* cr, double w, double h);
void PaintRoundBullet(cairo_t* cr, double w, double h, Rgb glow);
void PaintStarBullet(cairo_t* cr, double w, double h, Rgb glow);
void PaintLaserSegment(cairo_t* cr, double w, double h, Rgb glow);
void PaintHitMarker(cairo_t* cr, double w, double h);
void PaintCrashFlash(cairo_t* cr, double w, double h);
void PaintSightRing(cairo_t* cr, double w, double h);
void PaintSightReticle(cairo_t* cr, double w, double h);
// Frame 0 has the nose light on, frame 1 dimming, frame 2 dark (the HUD's idle icon).
void PaintSideWinder(cairo_t* cr, int frame, double w, double h);

} // namespace pictures
