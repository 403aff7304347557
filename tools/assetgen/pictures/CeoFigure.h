// The CEO, Oru's companion, as one stylised vector design: a big friendly head with round glasses and
// a cheerful moustache, a small body in a dark suit with a red tie.
#pragma once

#include <cairo.h>

namespace pictures {

class CeoFigure {
public:
    // Head and shoulders centred on (cx, cy), the head `headRadius` pixels in radius.
    static void DrawPortrait(cairo_t* cr, double cx, double cy, double headRadius);
    // The whole small figure standing with its feet at (cx, cy), waving when `waving`.
    static void DrawBody(cairo_t* cr, double cx, double cy, double headRadius, bool waving);

private:
    // Head units: the head is a circle of radius 1 about the origin.
    static void Head(cairo_t* cr);
    static void Suit(cairo_t* cr);
};

} // namespace pictures
