// Painters of the animated effects.
#include "EffectArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Palette.h"
#include "SeededRandom.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Paints single animation frames of blasts, sparks, burner flames and smoke into a cell whose
// corner is the origin. The painters keep no state between calls: a frame's look follows from its
// arguments alone, with progress mostly expressed as t from 0 to 1. Randomness comes from
// generators seeded anew in each call, so shapes hold still from frame to frame while size, colour
// and opacity change. Soft edges come from gradients whose last stop is fully clear, and later
// layers are painted over earlier ones.
struct Puff {
    double angle, distance, size;
};

// The lumps that make a fireball ragged; the same seed gives the same lumps in every frame.
std::vector<Puff> Lumps(unsigned seed, int count) {
    SeededRandom random(seed);
    std::vector<Puff> lumps;
    for (int i = 0; i < count; ++i) {
        // Values in braces are evaluated left to right, so each lump takes its angle, distance and
        // size from the stream in that order. Changing the order or the number of draws reshapes
        // every blast.
        lumps.push_back({random.Range(0, 2 * M_PI), random.Range(0.2, 0.6), random.Range(0.3, 0.5)});
    }
    return lumps;
}

// A soft disc: nearly full strength out to 65% of the radius, then fading to nothing at the rim,
// so overlapping balls merge without visible edges.
void Ball(cairo_t* cr, double x, double y, double r, Rgb core, Rgb edge, double alpha) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, r);
    AddStop(pattern, 0.0, core, alpha);
    AddStop(pattern, 0.65, edge, alpha * 0.9);
    AddStop(pattern, 1.0, edge, 0.0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// The gradient runs between two circles, `width` inside and `width` outside `radius`, so its
// middle stop puts the densest smoke on `radius` itself. The inner radius is held at zero because
// a circle cannot have a negative one; the hole stays clear because the first stop is clear.
void SmokeRing(cairo_t* cr, double cx, double cy, double radius, double width, double alpha) {
    cairo_pattern_t* ring =
        cairo_pattern_create_radial(cx, cy, std::max(0.0, radius - width), cx, cy, radius + width);
    AddStop(ring, 0.0, palette::kSmokeGrey, 0.0);
    AddStop(ring, 0.5, palette::kSmokeGrey, alpha);
    AddStop(ring, 1.0, palette::kSmokeGrey, 0.0);
    cairo_set_source(cr, ring);
    cairo_arc(cr, cx, cy, radius + width, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
}

} // namespace

void PaintExplosion(cairo_t* cr, int frame, int frames, double w, double h, unsigned seed) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    // t runs from 0 at the flash to 1 at the last frame, which keeps only thin wisps.
    const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
    // Full fire until t = 0.5, then a straight fall that reaches zero at t = 0.9. At t = 0.7 it is
    // 1 - 0.2 * 2.5 = 0.5.
    const double fire = t <= 0.5 ? 1.0 : std::max(0.0, 1.0 - (t - 0.5) * 2.5);
    // Smoke starts at t = 0.3, climbs to 0.7 at t = 0.65 and thins to 0.15 at t = 1. It overlaps
    // the fading fire, so the blast has no empty moment in between.
    const double smoke =
        t < 0.3 ? 0.0 : (t <= 0.65 ? 0.7 * (t - 0.3) / 0.35 : 0.7 - 0.55 * (t - 0.65) / 0.35);
    // The square root makes the fireball swell fast and then slow down: 0.4 r at t = 0, 0.65 r at
    // t = 0.25, and the cap of 0.85 r from t = 0.81 on.
    const double fireRadius = r * std::min(0.85, 0.4 + 0.5 * std::sqrt(t));
    const std::vector<Puff> lumps = Lumps(seed, 8);

    if (smoke > 0) {
        SmokeRing(cr, cx, cy, r * (0.35 + 0.5 * t), r * (0.14 + 0.14 * t), smoke);
        for (const Puff& lump : lumps) {
            const double d = r * (0.35 + 0.45 * t) * (0.8 + lump.distance * 0.4);
            // Smoke lumps use the same angles as the fire lumps but drift further out as t grows,
            // and they are painted first so the fire covers them.
            Ball(cr, cx + std::cos(lump.angle) * d, cy + std::sin(lump.angle) * d, r * lump.size * 0.55,
                 Hex(0x6E7480), Hex(0x454A55), smoke * 0.7);
        }
    }
    if (fire > 0) {
        // The mixing weight reaches 1 at t = 0.4, so the core has lost its white before the fire
        // begins to fade.
        const Rgb core = Mix(palette::kWhite, palette::kFireYellow, std::min(1.0, t * 2.5));
        const Rgb body = Mix(palette::kFireOrange, palette::kFireRed, t);
        if (frame > 0) {
            for (const Puff& lump : lumps) {
                const double d = fireRadius * (0.35 + lump.distance * 0.4);
                Ball(cr, cx + std::cos(lump.angle) * d, cy + std::sin(lump.angle) * d,
                     fireRadius * (0.3 + lump.size * 0.6), Mix(palette::kFireYellow, body, t), body, fire);
            }
        }
        // The central ball comes last and hides the inner ends of the lumps, which makes them read
        // as bulges on one fireball.
        Ball(cr, cx, cy, fireRadius * 0.85, core, body, fire);
    }
    if (frame == 0) {
        // The flash: a white-hot core with a short star of rays.
        FillGlow(cr, cx, cy, r * 0.95, palette::kWhite, palette::kFireYellow);
        cairo_pattern_t* rays = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        AddStop(rays, 0.0, palette::kWhite, 1.0);
        AddStop(rays, 1.0, palette::kFireYellow, 0.0);
        cairo_set_source(cr, rays);
        PathStar(cr, cx, cy, 6, r * 0.98, r * 0.22, 0.3);
        cairo_fill(cr);
        cairo_pattern_destroy(rays);
    }
    // Embers flung outwards, fewer and dimmer as the blast dies.
    SeededRandom embers(seed * 7 + 1);
    // Counts down with t: 6 embers at t = 0.5 and none at t = 1. The stream restarts from the same
    // seed in each frame, so ember i keeps its direction, and the highest numbers go out first.
    const int emberCount = static_cast<int>(12 * (1 - t));
    for (int i = 0; i < 12; ++i) {
        const double angle = embers.Range(0, 2 * M_PI);
        const double reach = embers.Range(0.55, 0.95);
        if (i >= emberCount || frame == 0) continue;
        // An ember travels from 0.6 of its reach towards the whole of it as t goes to 1.
        const double d = r * reach * (0.6 + 0.4 * t);
        FillGlow(cr, cx + std::cos(angle) * d, cy + std::sin(angle) * d, std::max(1.5, r * 0.07),
                 palette::kFireYellow, palette::kFireOrange, 1 - t);
    }
}

// Paints a 3 x 3 block of flat squares. The strength of the cross depends on (index * 7) % 5,
// which steps through 0, 2, 4, 1, 3 so that neighbouring sparks differ: index 1 gets 0.35 + 0.45 *
// 2 / 4 = 0.575 and index 2 gets 0.8.
void PaintSpark(cairo_t* cr, int index, int count, double w, double h) {
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    const Rgb colour = t < 0.5 ? Mix(palette::kWhite, palette::kFireYellow, t * 2)
                               : Mix(palette::kFireYellow, palette::kFireOrange, (t - 0.5) * 2);
    // The centre pixel burns; the cross around it glows; only every third spark is large enough to
    // reach its corners.
    const double cross = 0.35 + 0.45 * ((index * 7) % 5) / 4.0;
    const double corners = (index % 3 == 0) ? 0.3 : 0.0;
    const double cellW = w / 3, cellH = h / 3;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Steps from the centre: 0 for the middle square, 1 for the four of the cross, 2 for
            // the corners.
            const int ring = std::abs(x - 1) + std::abs(y - 1);
            const double alpha = ring == 0 ? 1.0 : (ring == 1 ? cross : corners);
            cairo_rectangle(cr, x * cellW, y * cellH, cellW, cellH);
            SetColour(cr, ring == 0 ? Mix(colour, palette::kWhite, 0.5) : colour, alpha);
            cairo_fill(cr);
        }
    }
}

void PaintBurner(cairo_t* cr, int frame, double w, double h) {
    // Flame length per frame as a share of the cell height. `frame` indexes this directly and must
    // be 0, 1 or 2.
    const double lengths[] = {1.0, 0.78, 0.9};
    const double length = h * lengths[frame];
    const double cx = w / 2;
    // The wide blue flame goes first, then a narrow white one of 0.6 its length on top. In a cell
    // 30 high, frame 1 gives 23.4 and about 14.
    for (int layer = 0; layer < 2; ++layer) {
        const double half = layer == 0 ? w / 2 : w * 0.22;
        const double reach = layer == 0 ? length : length * 0.6;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - half, 1);
        cairo_curve_to(cr, cx - half, reach * 0.35, cx - half * 0.2, reach * 0.8, cx, reach);
        cairo_curve_to(cr, cx + half * 0.2, reach * 0.8, cx + half, reach * 0.35, cx + half, 1);
        cairo_close_path(cr);
        // The gradient ends at this layer's own tip, so the flame fades out exactly where its
        // shape closes.
        cairo_pattern_t* flame = cairo_pattern_create_linear(0, 0, 0, reach);
        if (layer == 0) {
            AddStop(flame, 0.0, palette::kHeroCore, 0.95);
            AddStop(flame, 0.4, palette::kHeroGlow, 0.75);
            AddStop(flame, 1.0, Hex(0x2060FF), 0.0);
        } else {
            AddStop(flame, 0.0, palette::kWhite, 1.0);
            AddStop(flame, 1.0, palette::kHeroCore, 0.0);
        }
        cairo_set_source(cr, flame);
        cairo_fill(cr);
        cairo_pattern_destroy(flame);
    }
}

// Faint on its own: a missile leaves a puff every 0.02 s and they grow large, so a volley's trails
// stack into haze that still lets the bullets behind it show.
void PaintSmokePuff(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    // The fixed seed gives the same puff on every run.
    SeededRandom random(23);
    for (int i = 0; i < 6; ++i) {
        const double angle = random.Range(0, 2 * M_PI);
        const double d = random.Range(0.1, 0.35) * r;
        const double x = cx + std::cos(angle) * d, y = cy + std::sin(angle) * d;
        // A lobe's centre lies at most 0.35 r out and its size is at most 0.6 r, so it ends by
        // 0.95 r and is never cut off by the cell.
        const double size = r * random.Range(0.45, 0.6);
        cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, size);
        AddStop(pattern, 0.0, Hex(0xE6EAEE), 0.2);
        AddStop(pattern, 0.6, Hex(0xBCC4CE), 0.1);
        AddStop(pattern, 1.0, Hex(0xB0B8C2), 0.0);
        cairo_set_source(cr, pattern);
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
}

} // namespace pictures
