// Painters of the play sprites.
#include "SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "Shapes.h"

namespace pictures {

namespace {

// A soft elliptical glow filling a w x h box: white core, coloured body, transparent rim.
void EllipticGlow(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb glow, double coreShare) {
    // The gradient is circular, so it is drawn as a unit circle in stretched space to become an
    // ellipse. Both radii must be above 0, and the restore keeps the stretch out of later drawing.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(pattern, 0.0, palette::kWhite, 1.0);
    AddStop(pattern, coreShare, palette::kWhite, 1.0);
    // The full colour sits 35% of the way from the core's edge to the rim: a coreShare of 0.3 puts
    // it at 0.3 + 0.7 * 0.35 = 0.545. coreShare has to stay below 1 to keep the stops in order.
    AddStop(pattern, coreShare + (1 - coreShare) * 0.35, glow, 0.85);
    AddStop(pattern, 1.0, glow, 0.0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// Strokes whatever path the caller has just built and uses it up, so each shape needs its own path
// and its own call.
void GreenStroke(cairo_t* cr, double width) {
    // A wide faint pass under a crisp one: line art with a glow.
    SetColour(cr, palette::kLockOnGreen, 0.25);
    cairo_set_line_width(cr, width * 3);
    // Keeps the path for the crisp second pass; a plain stroke would clear it and leave just the
    // faint one.
    cairo_stroke_preserve(cr);
    SetColour(cr, palette::kLockOnGreen, 0.95);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

} // namespace

// Lays three layers from back to front: the fading tail, the bright head and a thin white streak.
// The sprite should be wider than it is high, since the capsule ends are set in from the sides by
// shares of h.
void PaintShot(cairo_t* cr, double w, double h) {
    // The bolt flies right: a long soft tail behind a bright head.
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(tail, 0.0, palette::kHeroGlow, 0.0);
    AddStop(tail, 0.6, palette::kHeroGlow, 0.55);
    AddStop(tail, 1.0, palette::kHeroCore, 0.9);
    cairo_set_source(cr, tail);
    // With w = 40 and h = 10 the capsule runs from x = 4 to 36 with radius 3.2, so it covers 0.8
    // to 39.2 and stays inside the box.
    PathCapsule(cr, h * 0.4, h / 2, w - h * 0.4, h / 2, h * 0.32);
    cairo_fill(cr);
    // The centre at 0.68 and the half width of 0.32 add up to 1, so the head's glow just reaches
    // the right edge.
    EllipticGlow(cr, w * 0.68, h / 2, w * 0.32, h / 2, palette::kHeroGlow, 0.35);
    cairo_pattern_t* core = cairo_pattern_create_linear(w * 0.2, 0, w, 0);
    AddStop(core, 0.0, palette::kWhite, 0.0);
    AddStop(core, 1.0, palette::kWhite, 1.0);
    cairo_set_source(cr, core);
    // The streak starts a little after its gradient does, where the white is still about an eighth
    // opaque, so its rounded back end hardly shows.
    PathCapsule(cr, w * 0.3, h / 2, w - h * 0.3, h / 2, h * 0.14);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    cairo_pattern_destroy(tail);
}

void PaintRoundBullet(cairo_t* cr, double w, double h, Rgb glow) {
    const double r = std::min(w, h) / 2;
    EllipticGlow(cr, w / 2, h / 2, r, r, glow, 0.3);
    cairo_new_path(cr);
    // The ring lies just outside the glow's strongest colour at 0.545 of r, giving the bullet a
    // readable edge where the glow begins to fade. Its line is one pixel wide at any sprite size.
    cairo_arc(cr, w / 2, h / 2, r * 0.62, 0, 2 * M_PI);
    SetColour(cr, Mix(glow, palette::kWhite, 0.3), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void PaintStarBullet(cairo_t* cr, double w, double h, Rgb glow) {
    const double r = std::min(w, h) / 2;
    FillGlow(cr, w / 2, h / 2, r * 0.8, palette::kWhite, glow, 0.7);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
    AddStop(pattern, 0.0, palette::kWhite, 1.0);
    AddStop(pattern, 0.3, Mix(glow, palette::kWhite, 0.5), 1.0);
    AddStop(pattern, 1.0, glow, 0.9);
    cairo_set_source(cr, pattern);
    // Four tips point up, right, down and left, stopping just short of the box. The gradient is
    // centred on the star, so its middle is white and the tips take the bullet's colour.
    PathStar(cr, w / 2, h / 2, 4, r * 0.98, r * 0.3, 0);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void PaintLaserSegment(cairo_t* cr, double w, double h, Rgb glow) {
    // Soft at both ends so a chain of segments along the heading reads as one beam.
    EllipticGlow(cr, w / 2, h / 2, w / 2, h / 2, glow, 0.22);
}

void PaintHitMarker(cairo_t* cr, double w, double h) {
    // The radius leaves room for the notches, which reach a fixed 2.5 pixels beyond it: at 32
    // pixels r is 11.52 and they end at 14.02 of the 16 available. Below about 18 pixels they
    // would be cut off.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
    FillGlow(cr, cx, cy, r * 0.55, palette::kWhite, palette::kHeroGlow, 0.9);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Four arcs with gaps on the axes; a notch in each gap points in, so the spin shows.
        const double start = quarter * M_PI / 2 + 0.3;
        cairo_new_path(cr);
        // Each arc stops 0.3 radians short of the next axis, matching the gap at its start: the
        // first runs from 0.3 to about 1.27.
        cairo_arc(cr, cx, cy, r, start, start + M_PI / 2 - 0.6);
        SetColour(cr, palette::kHeroGlow, 0.45);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke_preserve(cr);
        SetColour(cr, palette::kHeroCore);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        const double notch = quarter * M_PI / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(notch) * (r + 2.5), cy + std::sin(notch) * (r + 2.5));
        cairo_line_to(cr, cx + std::cos(notch) * (r - 3.0), cy + std::sin(notch) * (r - 3.0));
        SetColour(cr, palette::kWhite);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void PaintCrashFlash(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    FillGlow(cr, cx, cy, r, palette::kWhite, palette::kFireOrange, 0.8);
    // Eight spikes, long and short in turn, white hot with an orange rim.
    cairo_pattern_t* spikes = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(spikes, 0.0, palette::kWhite, 1.0);
    AddStop(spikes, 0.45, palette::kFireYellow, 0.95);
    // The spikes fade with distance from the centre, not along their own length. Long tips end
    // almost clear, while the short ones at 0.6 of r are still about 0.69 opaque.
    AddStop(spikes, 1.0, palette::kFireOrange, 0.0);
    cairo_set_source(cr, spikes);
    PathStar(cr, cx, cy, 8, r * 0.98, r * 0.22, 0.2);
    cairo_fill(cr);
    cairo_set_source(cr, spikes);
    // Turning by half of the 45 degree step puts the short tips in the hollows between the long
    // ones.
    PathStar(cr, cx, cy, 8, r * 0.6, r * 0.2, 0.2 + M_PI / 8);
    cairo_fill(cr);
    cairo_pattern_destroy(spikes);
    // A second glow goes over the spikes to hide where they meet in the middle.
    FillGlow(cr, cx, cy, r * 0.35, palette::kWhite, palette::kHeroCore);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    SetColour(cr, palette::kHeroCore, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintSightRing(cairo_t* cr, double w, double h) {
    // The 4 pixel margin holds the outer half of the ring's faint pass, which is 4.5 wide and so
    // reaches 2.25 beyond r.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    GreenStroke(cr, 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 6, 0, 2 * M_PI);
    SetColour(cr, palette::kLockOnGreen, 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Ticks every 15 degrees, long ones on the axes.
    for (int i = 0; i < 24; ++i) {
        const double angle = i * M_PI / 12;
        // Short ticks just span the gap between the two rings; every sixth one, at 0, 90, 180 and
        // 270 degrees, reaches 10 pixels further in.
        const double inner = (i % 6 == 0) ? r - 16 : r - 6;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        cairo_line_to(cr, cx + std::cos(angle) * r, cy + std::sin(angle) * r);
        GreenStroke(cr, i % 6 == 0 ? 2.0 : 1.0);
    }
    // Corner brackets outside the circle's diagonals.
    for (int corner = 0; corner < 4; ++corner) {
        const double angle = M_PI / 4 + corner * M_PI / 2;
        cairo_new_path(cr);
        // These arcs run 11 pixels inside the main ring, each about 25 degrees long and centred on
        // a diagonal.
        cairo_arc(cr, cx, cy, r - 11, angle - 0.22, angle + 0.22);
        GreenStroke(cr, 2.5);
    }
    // The gradient starts from a circle at 0.6 of r and cairo extends its clear first stop
    // inwards, so the middle stays see-through and the tint builds up towards the rim.
    cairo_pattern_t* fill = cairo_pattern_create_radial(cx, cy, r * 0.6, cx, cy, r);
    AddStop(fill, 0.0, palette::kLockOnGreen, 0.0);
    AddStop(fill, 1.0, palette::kLockOnGreen, 0.12);
    cairo_set_source(cr, fill);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

void PaintSightReticle(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 6;
    // Three arcs with arrowheads pointing in: the spin is easy to see.
    for (int i = 0; i < 3; ++i) {
        const double start = i * 2 * M_PI / 3;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, start, start + 1.3);
        GreenStroke(cr, 2.0);
        // The arcs start 2.09 radians apart and are 1.3 long, leaving a gap of 0.79. The arrowhead
        // spans 1.63 to 1.87 from the start, so it touches neither neighbour.
        const double tip = start + 1.3 + 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(tip) * (r - 14), cy + std::sin(tip) * (r - 14));
        cairo_line_to(cr, cx + std::cos(tip - 0.12) * (r + 2), cy + std::sin(tip - 0.12) * (r + 2));
        cairo_line_to(cr, cx + std::cos(tip + 0.12) * (r + 2), cy + std::sin(tip + 0.12) * (r + 2));
        cairo_close_path(cr);
        SetColour(cr, palette::kLockOnGreen, 0.9);
        cairo_fill(cr);
    }
    // The centre cross with a gap, and an inner dashed ring.
    for (int arm = 0; arm < 4; ++arm) {
        const double angle = arm * M_PI / 2;
        cairo_new_path(cr);
        // The arms have fixed lengths while the dashed ring scales, so r must be above 40 for the
        // arms to end inside it.
        cairo_move_to(cr, cx + std::cos(angle) * 8, cy + std::sin(angle) * 8);
        cairo_line_to(cr, cx + std::cos(angle) * 22, cy + std::sin(angle) * 22);
        GreenStroke(cr, 1.5);
    }
    const double dashes[] = {6.0, 5.0};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    SetColour(cr, palette::kLockOnGreen, 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The dash pattern belongs to the context, so it is cleared here to keep later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The missile points up, and frame picks one of three brightness steps for its nose light; it must
// be 0, 1 or 2, as it indexes the table directly. Details sit at fixed pixel distances from the
// nose or tail, so h should be above 34 to keep the tail fins below the band.
void PaintSideWinder(cairo_t* cr, int frame, double w, double h) {
    const double cx = w / 2;
    const double bodyHalf = w * 0.2;
    // Fins at the tail.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - bodyHalf, h - 12);
    cairo_line_to(cr, 0.5, h - 2);
    cairo_line_to(cr, cx - bodyHalf, h - 4);
    cairo_move_to(cr, cx + bodyHalf, h - 12);
    cairo_line_to(cr, w - 0.5, h - 2);
    cairo_line_to(cr, cx + bodyHalf, h - 4);
    SetColour(cr, palette::kHeroGlow);
    // The fins are filled before the body so that its tube covers their inner edges.
    cairo_fill(cr);
    // Body: a white tube with a rounded nose, shaded across.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - bodyHalf, h - 2);
    cairo_line_to(cr, cx - bodyHalf, 9);
    cairo_curve_to(cr, cx - bodyHalf, 4, cx - 1, 1, cx, 1);
    cairo_curve_to(cr, cx + 1, 1, cx + bodyHalf, 4, cx + bodyHalf, 9);
    cairo_line_to(cr, cx + bodyHalf, h - 2);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(cx - bodyHalf, 0, cx + bodyHalf, 0);
    AddStop(shade, 0.0, Hex(0xB8C8D8), 1.0);
    // The brightest stop is left of the middle, which makes the flat shape look round and lit from
    // that side.
    AddStop(shade, 0.4, palette::kWhite, 1.0);
    AddStop(shade, 1.0, Hex(0x8FA4BA), 1.0);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Small canards near the nose and a cyan band.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - bodyHalf, 12);
    cairo_line_to(cr, cx - bodyHalf - 2.5, 16);
    cairo_line_to(cr, cx - bodyHalf, 16);
    cairo_move_to(cr, cx + bodyHalf, 12);
    cairo_line_to(cr, cx + bodyHalf + 2.5, 16);
    cairo_line_to(cr, cx + bodyHalf, 16);
    SetColour(cr, palette::kHeroGlow);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - bodyHalf, 20, bodyHalf * 2, 2);
    SetColour(cr, palette::kHeroGlow);
    cairo_fill(cr);
    const double light[] = {1.0, 0.45, 0.0};
    if (light[frame] > 0) {
        FillGlow(cr, cx, 6, 4.5, palette::kWhite, palette::kHeroGlow, light[frame]);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, 6, 1.1, 0, 2 * M_PI);
    // The lamp is drawn in every frame, even when the glow is skipped: white at 1.0, a mid tone at
    // 0.45 and plain dark blue at 0.
    SetColour(cr, Mix(Hex(0x2A4660), palette::kWhite, light[frame]));
    cairo_fill(cr);
}

} // namespace pictures
