// Small drawing helpers shared by every painter.
#include "Shapes.h"

#include <cmath>

namespace pictures {

// Wraps the cairo steps that the painters repeat. The Path functions append an outline to the
// current path and leave the fill or stroke to the caller, while FillGlow and FillBackground paint
// at once. Whatever source a helper sets stays on the context afterwards, so a caller picks its
// own colour or pattern again before its next fill.
void SetColour(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, Rgb colour, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.r, colour.g, colour.b, alpha);
}

// Needs an empty current path: the arc would otherwise be joined to the leftover point and filled
// with it.
void FillGlow(cairo_t* cr, double x, double y, double radius, Rgb core, Rgb glow, double alpha) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    AddStop(pattern, 0.0, core, alpha);
    AddStop(pattern, 0.25, Mix(core, glow, 0.6), alpha * 0.8);
    AddStop(pattern, 0.6, glow, alpha * 0.3);
    AddStop(pattern, 1.0, glow, 0.0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// Cairo joins the two half circles with a straight line, which makes one long side; closing the
// path makes the other. Equal end points give a plain circle.
void PathCapsule(cairo_t* cr, double x0, double y0, double x1, double y1, double radius) {
    const double angle = std::atan2(y1 - y0, x1 - x0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, radius, angle - M_PI / 2, angle + M_PI / 2);
    cairo_arc(cr, x0, y0, radius, angle + M_PI / 2, angle + 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The radius must not exceed half the shorter side, or the corner arcs overlap.
void PathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void PathStar(cairo_t* cr, double x, double y, int points, double outer, double inner, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Angles run clockwise on screen as y points down, so the quarter turn taken off puts the
        // first tip at the top when turn is 0.
        const double angle = turn + i * M_PI / points - M_PI / 2;
        const double radius = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, x + radius * std::cos(angle), y + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void PathEllipse(cairo_t* cr, double x, double y, double rx, double ry, double turn) {
    // The path survives the restore but the scaling does not, so a later stroke keeps an even
    // width. Neither rx nor ry may be 0, as cairo rejects a scale it cannot invert.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void FillBackground(cairo_t* cr, Rgb colour) {
    SetColour(cr, colour);
    cairo_paint(cr);
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

} // namespace pictures
