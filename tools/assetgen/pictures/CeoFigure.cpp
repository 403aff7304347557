// The CEO: one design, drawn in head units and placed by the callers.
#include "CeoFigure.h"

#include <cmath>
#include <initializer_list>

#include "Palette.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Head, Suit and DrawBody share these colours, so the portrait and the full figure match; the
// hands of the full figure use the same kSkin as the face.
constexpr Rgb kSkin = Hex(0xFFD8B8);
constexpr Rgb kSkinShade = Hex(0xE9A987);
constexpr Rgb kHairGrey = Hex(0x8C8378);
constexpr Rgb kMoustache = Hex(0x5B3A29);
constexpr Rgb kSuit = Hex(0x252A36);
constexpr Rgb kSuitLight = Hex(0x3C4456);
constexpr Rgb kShirt = Hex(0xF5F5F2);
constexpr Rgb kTie = Hex(0xD62828);
constexpr Rgb kLine = Hex(0x1E1614);

// Strokes the current path and uses it up, which is why callers fill with cairo_fill_preserve just
// before. The width is in the caller's scaled units: 0.04 at a head radius of 50 is a 2 px line.
void Outline(cairo_t* cr, double width) {
    SetColour(cr, kLine, 0.9);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

} // namespace

// The head is a circle of radius 1 around (0, 0) with y growing downwards; callers move and scale
// the context first. Parts are painted back to front, so the order of the blocks decides what
// covers what.
void CeoFigure::Head(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        // Ears come before the skull, which hides their inner part and leaves them sticking out to
        // about 1.14.
        PathEllipse(cr, side * 0.98, 0.12, 0.16, 0.22);
        SetColour(cr, kSkinShade);
        cairo_fill_preserve(cr);
        Outline(cr, 0.04);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The outer radius of 1.05 lies just past the skull's edge, so the rim stops short of the full
    // shade colour.
    cairo_pattern_t* skin = cairo_pattern_create_radial(-0.3, -0.4, 0.1, 0, 0, 1.05);
    AddStop(skin, 0.0, Hex(0xFFEBD8), 1.0);
    AddStop(skin, 0.7, kSkin, 1.0);
    AddStop(skin, 1.0, kSkinShade, 1.0);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
    Outline(cr, 0.04);
    // A shine on the bald crown and grey tufts over the ears.
    PathEllipse(cr, -0.3, -0.68, 0.26, 0.1, -0.35);
    SetColour(cr, palette::kWhite, 0.7);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // Multiplying x by side mirrors every shape in this loop, so one set of numbers serves
        // both halves of the face.
        cairo_move_to(cr, side * 0.8, -0.45);
        cairo_curve_to(cr, side * 1.12, -0.35, side * 1.1, 0.0, side * 0.93, 0.1);
        cairo_curve_to(cr, side * 0.9, -0.1, side * 0.82, -0.25, side * 0.8, -0.45);
        cairo_close_path(cr);
        SetColour(cr, kHairGrey);
        cairo_fill_preserve(cr);
        Outline(cr, 0.03);
        // Eyebrows, raised and friendly.
        cairo_new_path(cr);
        // Cairo's angles turn clockwise on screen, so 1.5 pi points up. This arc is the top of its
        // circle and peaks at y = -0.12 - 0.2 = -0.32.
        cairo_arc(cr, side * 0.36, -0.12, 0.2, M_PI * 1.2, M_PI * 1.8);
        SetColour(cr, kHairGrey);
        cairo_set_line_width(cr, 0.08);
        cairo_stroke(cr);
        // Smiling eyes behind round glasses.
        cairo_new_path(cr);
        cairo_arc(cr, side * 0.36, 0.14, 0.09, M_PI * 1.1, M_PI * 1.9);
        SetColour(cr, kLine);
        cairo_set_line_width(cr, 0.06);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, side * 0.36, 0.1, 0.25, 0, 2 * M_PI);
        // Painted over the eye at 35% opacity, so the eye shows through the tinted lens.
        SetColour(cr, Hex(0xD9F4FF), 0.35);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x2B2B2B));
        cairo_set_line_width(cr, 0.07);
        cairo_stroke(cr);
        cairo_new_path(cr);
        // The angles are not mirrored by side: both lenses shine at their upper left, matching the
        // light on the skin. A radius of 0.19 keeps the glint just inside the rim.
        cairo_arc(cr, side * 0.36, 0.1, 0.19, M_PI * 1.15, M_PI * 1.4);
        SetColour(cr, palette::kWhite, 0.9);
        cairo_set_line_width(cr, 0.04);
        cairo_stroke(cr);
        PathEllipse(cr, side * 0.62, 0.42, 0.12, 0.07);
        SetColour(cr, Hex(0xFF8F8F), 0.4);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The bridge meets the lens circles, whose inner edges lie at 0.36 - 0.25 = 0.11.
    cairo_move_to(cr, -0.11, 0.1);
    cairo_line_to(cr, 0.11, 0.1);
    SetColour(cr, Hex(0x2B2B2B));
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
    // Smile first, so the moustache sits over its corners.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.26, 0.6);
    cairo_curve_to(cr, -0.12, 0.82, 0.12, 0.82, 0.26, 0.6);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xB5404A));
    cairo_fill_preserve(cr);
    Outline(cr, 0.04);
    cairo_new_path(cr);
    // Runs from the middle along the left half and back, then along the right half with the same
    // numbers mirrored. The tips curl up to (-0.62, 0.3) and (0.62, 0.3); change both sides
    // together to keep them even.
    cairo_move_to(cr, 0, 0.46);
    cairo_curve_to(cr, -0.2, 0.36, -0.45, 0.4, -0.55, 0.5);
    cairo_curve_to(cr, -0.62, 0.42, -0.66, 0.36, -0.62, 0.3);
    cairo_curve_to(cr, -0.74, 0.36, -0.74, 0.58, -0.55, 0.64);
    cairo_curve_to(cr, -0.35, 0.68, -0.1, 0.6, 0, 0.56);
    cairo_curve_to(cr, 0.1, 0.6, 0.35, 0.68, 0.55, 0.64);
    cairo_curve_to(cr, 0.74, 0.58, 0.74, 0.36, 0.62, 0.3);
    cairo_curve_to(cr, 0.66, 0.36, 0.62, 0.42, 0.55, 0.5);
    cairo_curve_to(cr, 0.45, 0.4, 0.2, 0.36, 0, 0.46);
    cairo_close_path(cr);
    SetColour(cr, kMoustache);
    cairo_fill_preserve(cr);
    Outline(cr, 0.03);
    cairo_new_path(cr);
    // The nose ends at 0.32 + 0.12 = 0.44, just above the notch of the moustache at 0.46.
    cairo_arc(cr, 0, 0.32, 0.12, 0, 2 * M_PI);
    SetColour(cr, kSkinShade);
    cairo_fill_preserve(cr);
    Outline(cr, 0.03);
}

void CeoFigure::Suit(cairo_t* cr) {
    // Collar at (0, 0): shoulders and chest down to y = 1.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.75, 0.1);
    cairo_curve_to(cr, -0.95, 0.2, -0.95, 0.6, -0.9, 1.0);
    cairo_line_to(cr, 0.9, 1.0);
    cairo_curve_to(cr, 0.95, 0.6, 0.95, 0.2, 0.75, 0.1);
    cairo_close_path(cr);
    // Lighter on the left, in line with the light on the head.
    cairo_pattern_t* shade = cairo_pattern_create_linear(-0.9, 0, 0.9, 0);
    AddStop(shade, 0.0, kSuitLight, 1.0);
    AddStop(shade, 1.0, kSuit, 1.0);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    Outline(cr, 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.3, 0.02);
    cairo_line_to(cr, 0.3, 0.02);
    cairo_line_to(cr, 0, 0.75);
    cairo_close_path(cr);
    SetColour(cr, kShirt);
    cairo_fill_preserve(cr);
    Outline(cr, 0.03);
    cairo_new_path(cr);
    // The tie lies over the shirt and its tip at 0.72 stops short of the shirt's point at 0.75.
    cairo_move_to(cr, -0.08, 0.06);
    cairo_line_to(cr, 0.08, 0.06);
    cairo_line_to(cr, 0.05, 0.16);
    cairo_line_to(cr, 0.11, 0.6);
    cairo_line_to(cr, 0, 0.72);
    cairo_line_to(cr, -0.11, 0.6);
    cairo_line_to(cr, -0.05, 0.16);
    cairo_close_path(cr);
    SetColour(cr, kTie);
    cairo_fill_preserve(cr);
    Outline(cr, 0.03);
    // A small gold company pin on the lapel.
    cairo_new_path(cr);
    cairo_arc(cr, -0.5, 0.35, 0.06, 0, 2 * M_PI);
    SetColour(cr, palette::kReflectGold);
    cairo_fill(cr);
}

// (cx, cy) is near the middle of the face, not of the whole portrait. With a head radius of 100,
// the head is centred 15 above cy and the suit ends 185 below it.
void CeoFigure::DrawPortrait(cairo_t* cr, double cx, double cy, double headRadius) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, headRadius, headRadius);
    // The inner save keeps the suit's uneven scale, 1.25 by 0.9, away from the head, which must
    // stay round.
    cairo_save(cr);
    cairo_translate(cr, 0, 0.95);
    cairo_scale(cr, 1.25, 0.9);
    Suit(cr);
    cairo_restore(cr);
    cairo_translate(cr, 0, -0.15);
    Head(cr);
    cairo_restore(cr);
}

// (cx, cy) is the ground between the feet, and the figure rises from there to -2.95 - 1 = -3.95:
// about 79 px tall at a head radius of 20.
void CeoFigure::DrawBody(cairo_t* cr, double cx, double cy, double headRadius, bool waving) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, headRadius, headRadius);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        // Legs are drawn before the suit, whose hem at -2.05 + 1 = -1.05 covers their tops.
        PathCapsule(cr, side * 0.3, -1.0, side * 0.32, -0.15, 0.2);
        SetColour(cr, kSuit);
        cairo_fill_preserve(cr);
        Outline(cr, 0.04);
        PathEllipse(cr, side * 0.38, -0.08, 0.28, 0.12);
        SetColour(cr, Hex(0x17120F));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, -2.05);
    Suit(cr);
    cairo_restore(cr);
    for (double side : {-1.0, 1.0}) {
        // Only the arm on the viewer's right waves. Its hand spans x 1.18 to 1.52, clear of the
        // ear, which ends at 1.14.
        const bool raised = waving && side > 0;
        const double handX = raised ? 1.35 : side * 0.95;
        const double handY = raised ? -2.65 : -1.05;
        PathCapsule(cr, side * 0.75, -1.8, handX, handY, 0.17);
        SetColour(cr, kSuit);
        cairo_fill_preserve(cr);
        Outline(cr, 0.04);
        cairo_new_path(cr);
        // The hand follows the sleeve so that it covers the sleeve's end.
        cairo_arc(cr, handX, handY, 0.17, 0, 2 * M_PI);
        SetColour(cr, kSkin);
        cairo_fill_preserve(cr);
        Outline(cr, 0.04);
    }
    // The head comes last: its chin at -1.95 overlaps the top of the shirt at -2.03, so no neck is
    // needed.
    cairo_translate(cr, 0, -2.95);
    Head(cr);
    cairo_restore(cr);
}

} // namespace pictures
