// Scenery shared by the full-screen pictures.
#include "Backdrop.h"

#include <algorithm>
#include <cmath>

#include "SeededRandom.h"
#include "Shapes.h"

namespace pictures {

namespace {
// Inset of the card's outline on each side. The widest glow stroke in FinishCard is 4 * 3.5 = 14
// wide, so it reaches 7 beyond the outline and still fits inside this 8.
constexpr double kCardMargin = 8;
constexpr double kCardCorner = 18;
} // namespace

// The gradient is painted over the whole current clip; w and h bound the stars and the gradient's
// length. The generator is built afresh from seed on each call. Every star takes six draws in a
// fixed order, so adding or removing a draw changes all the stars after it.
void PaintNightSky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, unsigned seed, int stars) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(sky, 0.0, top, 1.0);
    AddStop(sky, 1.0, bottom, 1.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    SeededRandom random(seed);
    for (int i = 0; i < stars; ++i) {
        const double x = random.Range(0, w);
        const double y = random.Range(0, h);
        const double size = random.Range(0.4, 1.3);
        const double brightness = random.Range(0.3, 1.0);
        const bool bright = random.Range(0, 1) < 0.06;
        // The halo goes down before the star's disc, so the disc stays crisp on top of it.
        if (bright) FillGlow(cr, x, y, size * 6, palette::kWhite, palette::kHeroGlow, 0.5 * brightness);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        SetColour(cr, Mix(palette::kWhite, palette::kHeroCore, random.Range(0, 1)), brightness);
        cairo_fill(cr);
    }
}

// Needs horizonY less than h, because the fade divides by the depth between them.
void PaintFloorGrid(cairo_t* cr, double w, double h, double horizonY, double vanishX, Rgb colour,
                    double alpha) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, horizonY, w, h - horizonY);
    cairo_clip(cr);
    const double depth = h - horizonY;
    cairo_set_line_width(cr, 1.2);
    // Cross lines bunch up towards the horizon like a floor seen at a low angle.
    for (int i = 1; i < 40; ++i) {
        const double y = horizonY + depth * std::pow(i / 14.0, 2.2);
        if (y > h) break;
        const double fade = std::min(1.0, (y - horizonY) / depth * 2.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        SetColour(cr, colour, alpha * fade);
        cairo_stroke(cr);
    }
    for (int i = -30; i <= 30; ++i) {
        cairo_new_path(cr);
        // Lines start 4 apart at the horizon and end 90 apart below the bottom edge, where the
        // clip cuts them. The gradient leaves their crowded upper ends transparent.
        cairo_move_to(cr, vanishX + i * 4.0, horizonY);
        cairo_line_to(cr, vanishX + i * 90.0, h + depth * 0.2);
        cairo_pattern_t* line = cairo_pattern_create_linear(0, horizonY, 0, h);
        AddStop(line, 0.0, colour, 0.0);
        AddStop(line, 1.0, colour, alpha);
        cairo_set_source(cr, line);
        cairo_stroke(cr);
        cairo_pattern_destroy(line);
    }
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, horizonY - 30, 0, horizonY + 40);
    AddStop(haze, 0.0, colour, 0.0);
    AddStop(haze, 0.5, colour, alpha * 0.35);
    AddStop(haze, 1.0, colour, 0.0);
    // The haze begins 30 above the horizon, where the floor's clip would cut it off. This lifts
    // the caller's clip as well, until cairo_restore brings it back.
    cairo_reset_clip(cr);
    cairo_set_source(cr, haze);
    cairo_rectangle(cr, 0, horizonY - 30, w, 70);
    cairo_fill(cr);
    cairo_pattern_destroy(haze);
    cairo_restore(cr);
}

void PaintSphere(cairo_t* cr, double x, double y, double r, Rgb colour) {
    // Lit from the viewer: bright centre-left, dark rim, a small specular spot.
    cairo_pattern_t* ball = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.35, r * 0.05, x, y, r);
    AddStop(ball, 0.0, Mix(colour, palette::kWhite, 0.6), 1.0);
    AddStop(ball, 0.5, colour, 1.0);
    AddStop(ball, 1.0, Mix(colour, palette::kNightBlack, 0.7), 1.0);
    cairo_set_source(cr, ball);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
    FillGlow(cr, x - r * 0.35, y - r * 0.4, r * 0.3, palette::kWhite, palette::kWhite, 0.8);
}

// Leaves its line cap, line width and source set on the context.
void PaintSpeedLines(cairo_t* cr, double x, double y, double spread, double length, int count,
                     unsigned seed) {
    SeededRandom random(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double ly = y + random.Range(-spread, spread);
        // For a length of 100, heads lie 0 to 40 behind x and tails 40 to 140 behind it.
        const double lx = x - random.Range(0, length * 0.4);
        const double reach = random.Range(length * 0.4, length);
        cairo_pattern_t* line = cairo_pattern_create_linear(lx - reach, 0, lx, 0);
        AddStop(line, 0.0, palette::kHeroGlow, 0.0);
        AddStop(line, 1.0, palette::kHeroCore, random.Range(0.3, 0.7));
        cairo_set_source(cr, line);
        cairo_set_line_width(cr, random.Range(1.0, 2.5));
        cairo_new_path(cr);
        cairo_move_to(cr, lx - reach, ly);
        cairo_line_to(cr, lx, ly);
        cairo_stroke(cr);
        cairo_pattern_destroy(line);
    }
}

// Leaves a cairo_save open, so each call needs one FinishCard with the same w and h.
void BeginCard(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    PathRoundedRect(cr, kCardMargin, kCardMargin, w - 2 * kCardMargin, h - 2 * kCardMargin, kCardCorner);
    cairo_clip(cr);
}

void FinishCard(cairo_t* cr, double w, double h, Rgb frame) {
    // Drops the clip first, or the outer half of every frame stroke would be cut away.
    cairo_restore(cr);
    // An outer glow in fading rings, then a crisp frame line.
    for (int ring = 1; ring <= 4; ++ring) {
        PathRoundedRect(cr, kCardMargin, kCardMargin, w - 2 * kCardMargin, h - 2 * kCardMargin, kCardCorner);
        // The four strokes overlap near the outline, where their opacity adds up to 1 - 0.88^4,
        // about 0.4, and thins out step by step away from it.
        SetColour(cr, frame, 0.12);
        cairo_set_line_width(cr, ring * 3.5);
        cairo_stroke(cr);
    }
    PathRoundedRect(cr, kCardMargin, kCardMargin, w - 2 * kCardMargin, h - 2 * kCardMargin, kCardCorner);
    SetColour(cr, Mix(frame, palette::kWhite, 0.4));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

} // namespace pictures
