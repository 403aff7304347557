// Text through Pango in the game's gothic face: plain labels, and logo lettering with outline and glow.
#pragma once

#include <cairo.h>
#include <string>

#include "Palette.h"

namespace pictures {

struct TextStyle {
    double size = 20; // pixels
    bool bold = false;
    double spacing = 0; // extra pixels between letters
    bool logo = false;  // the proportional cut of the gothic, for logos and banners
};

struct TextBox {
    double width, height;
};

TextBox MeasureText(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws `text` centred on (cx, cy), filled with `colour`.
void DrawTextCentred(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                     Rgb colour, double alpha = 1.0);
// Logo lettering: a soft glow in `glow`, a dark outline, then a vertical gradient fill from `top` to
// `bottom`.
void DrawLogoText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy, Rgb top,
                  Rgb bottom, Rgb glow, double outline);

} // namespace pictures
