// Face and toon ramp pictures, painted with Cairo.
#include "TexturePainter.h"

#include <cairo.h>

#include <cmath>
#include <memory>

#include "OruModel.h"

namespace models {

namespace {

// Paints two square pictures with Cairo and writes each as a PNG: a face laid out in model units,
// and a small vertical colour ramp. PixelX and PixelY place the face's features and kPixelsPerUnit
// sizes them, so the layout follows OruModel's face span and centre. Each layer covers the ones
// before it, so the painting order matters: skin, blush, eyes, mouth.
constexpr int kFaceSize = 512;
constexpr float kPixelsPerUnit = kFaceSize / OruModel::kFaceSpan;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Model-space x, y on the face to picture pixels.
double PixelX(float x) {
    return kFaceSize * 0.5 + x * kPixelsPerUnit;
}
// Picture rows count downwards while model y points up, hence the minus: a point one unit above
// kFaceCentreY lands kPixelsPerUnit rows above the middle.
double PixelY(float y) {
    return kFaceSize * 0.5 - (y - OruModel::kFaceCentreY) * kPixelsPerUnit;
}

// Adds an ellipse to the path by scaling a unit circle; the caller fills it. Restoring the
// transform doesn't discard the path. Start with an empty path, since cairo_arc would otherwise
// join the current point to the circle with a line.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// `side` is 1 for the eye at positive x and -1 for the other. Offsets multiplied by it point away
// from the nose, so one set of numbers draws both eyes as mirror images.
void PaintEye(cairo_t* cr, float x, float side) {
    double cx = PixelX(x), cy = PixelY(17.85f);
    double rx = 0.3 * kPixelsPerUnit, ry = 0.42 * kPixelsPerUnit;
    cairo_set_source_rgb(cr, 1, 1, 1);
    Ellipse(cr, cx, cy + ry * 0.05, rx * 1.05, ry * 0.95);
    cairo_fill(cr);
    cairo_pattern_t* iris = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgb(iris, 0, 0.05, 0.2, 0.4);
    cairo_pattern_add_color_stop_rgb(iris, 0.55, 0.1, 0.5, 0.8);
    cairo_pattern_add_color_stop_rgb(iris, 1, 0.45, 0.9, 1.0);
    // The pattern is fixed to the transform in force at this call, so the scaling inside Ellipse
    // doesn't stretch the gradient.
    cairo_set_source(cr, iris);
    Ellipse(cr, cx, cy + ry * 0.08, rx * 0.8, ry * 0.86);
    cairo_fill(cr);
    // The context holds its own reference to its source, so ours can be released here.
    cairo_pattern_destroy(iris);
    cairo_set_source_rgb(cr, 0.03, 0.08, 0.18);
    Ellipse(cr, cx, cy + ry * 0.12, rx * 0.36, ry * 0.45);
    cairo_fill(cr);
    // The upper lash line, heavier at the outer corner.
    cairo_set_source_rgb(cr, 0.12, 0.06, 0.05);
    cairo_set_line_width(cr, ry * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Starts at the inner corner, 1.05 rx from the centre, and ends 1.25 rx out on the other side,
    // past the edge of the white.
    cairo_move_to(cr, cx - side * rx * 1.05, cy - ry * 0.55);
    cairo_curve_to(cr, cx - side * rx * 0.5, cy - ry * 1.05, cx + side * rx * 0.6, cy - ry * 1.05,
                   cx + side * rx * 1.25, cy - ry * 0.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, ry * 0.07);
    cairo_move_to(cr, cx - rx * 0.6, cy + ry * 0.98);
    cairo_line_to(cr, cx + rx * 0.6, cy + ry * 0.98);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Ellipse(cr, cx - side * rx * 0.3, cy - ry * 0.3, rx * 0.24, ry * 0.2);
    cairo_fill(cr);
    Ellipse(cr, cx + side * rx * 0.3, cy + ry * 0.45, rx * 0.12, ry * 0.1);
    cairo_fill(cr);
    // Brow, a little raised: brave and friendly.
    cairo_set_source_rgb(cr, 0.55, 0.22, 0.1);
    cairo_set_line_width(cr, ry * 0.12);
    cairo_move_to(cr, cx - side * rx * 0.8, cy - ry * 1.45);
    cairo_curve_to(cr, cx - side * rx * 0.2, cy - ry * 1.7, cx + side * rx * 0.5, cy - ry * 1.7,
                   cx + side * rx * 1.0, cy - ry * 1.5);
    cairo_stroke(cr);
}

} // namespace

bool TexturePainter::PaintOruFace(const std::string& path) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFaceSize, kFaceSize),
                    cairo_surface_destroy);
    Context context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1.0, 0.88, 0.8);
    cairo_paint(cr);
    // Soft blush under the eyes.
    for (float x : {0.95f, -0.95f}) {
        cairo_pattern_t* blush = cairo_pattern_create_radial(PixelX(x), PixelY(17.35f), 0, PixelX(x),
                                                             PixelY(17.35f), 0.32 * kPixelsPerUnit);
        cairo_pattern_add_color_stop_rgba(blush, 0, 1.0, 0.55, 0.55, 0.55);
        // The same colour at zero alpha lets the blush fade out without an edge. Beyond the radius
        // Cairo repeats this last stop, so painting the whole picture leaves the rest unchanged.
        cairo_pattern_add_color_stop_rgba(blush, 1, 1.0, 0.55, 0.55, 0);
        cairo_set_source(cr, blush);
        cairo_paint(cr);
        cairo_pattern_destroy(blush);
    }
    PaintEye(cr, 0.66f, 1);
    PaintEye(cr, -0.66f, -1);
    // A small open smile.
    double mx = PixelX(0), my = PixelY(17.05f), w = 0.22 * kPixelsPerUnit;
    cairo_set_source_rgb(cr, 0.6, 0.15, 0.15);
    cairo_move_to(cr, mx - w, my);
    // Adding to y moves down the picture, so the curve sags into a smile. Its lowest point is 0.75
    // * 0.9 w = 0.675 w below the corners, and closing the path gives it a straight top.
    cairo_curve_to(cr, mx - w * 0.5, my + w * 0.9, mx + w * 0.5, my + w * 0.9, mx + w, my);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface.get());
    // A surface that couldn't be created is an error object, not null, and writing it returns its
    // status, so that failure also ends up as false here.
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TexturePainter::PaintToonRamp(const std::string& path) {
    constexpr int kSize = 32;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize), cairo_surface_destroy);
    Context context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 0, kSize);
    // The light falls along the view, so the step sits where a surface turns about 70 degrees
    // away: a band of shade around every form, as a drawing would have it.
    cairo_pattern_add_color_stop_rgb(ramp, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(ramp, 0.31, 1, 1, 1);
    // Stops are fractions of the 32-pixel height: white ends at 0.31 (9.9 pixels) and shade starts
    // at 0.35 (11.2 pixels), so the step is a little over one pixel wide.
    cairo_pattern_add_color_stop_rgb(ramp, 0.35, 0.76, 0.78, 0.9);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.68, 0.7, 0.84);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    cairo_surface_flush(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace models
