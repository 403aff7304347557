// Painters of the story pictures: the six ending slides of Oru's flight and the CEO's four pictures
// of the rescue (portrait, burst of light, shield, shield flashing).
#pragma once

#include <cairo.h>

namespace pictures {

// Slides 0 and 5 are tall left-half pictures that slide down; 1 to 4 are portrait cards.
void PaintEndingSlide(cairo_t* cr, int slide, double w, double h);
void PaintCeoPortrait(cairo_t* cr, double w, double h);
void PaintCeoBurst(cairo_t* cr, double w, double h);
void PaintCeoShield(cairo_t* cr, bool flashing, double w, double h);

} // namespace pictures
