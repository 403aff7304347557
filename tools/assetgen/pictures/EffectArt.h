// Painters of the animated effects: explosions (bright core, fireball, smoke ring, nothing), sparks,
// the missile's burner flame and its smoke puff.
#pragma once

#include <cairo.h>

namespace pictures {

// One frame of `frames` of a blast filling a w x h cell; the seed keeps the blast's shape the same
// across its frames.
void PaintExplosion(cairo_t* cr, int frame, int frames, double w, double h, unsigned seed);
// Thirty 3 x 3 sparks running from white through yellow to orange.
void PaintSpark(cairo_t* cr, int index, int count, double w, double h);
// Three flickering burner flames, base at the top, tip pointing down.
void PaintBurner(cairo_t* cr, int frame, double w, double h);
void PaintSmokePuff(cairo_t* cr, double w, double h);

} // namespace pictures
