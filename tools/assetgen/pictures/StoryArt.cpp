// Painters of the story pictures.
#include "StoryArt.h"

#include <algorithm>
#include <cmath>

#include "Backdrop.h"
#include "CeoFigure.h"
#include "EffectArt.h"
#include "OruFigure.h"
#include "SeededRandom.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Paints the ending slides and the CEO's rescue pictures onto the caller's Cairo context from back
// to front, so each later step covers the earlier ones. PaintEndingSlide picks a scene by number
// and frames the middle ones as cards; each scene lays down its sky and scenery, then fills an
// OruPose and hands it to DrawBody. Random detail is drawn from fixed seeds. Many positions are
// plain pixels while others follow w and h, so a new picture size shifts parts against each other.
void CityLights(cairo_t* cr, double w, double groundY, double h, unsigned seed) {
    SeededRandom random(seed);
    double x = -10;
    while (x < w) {
        const double width = random.Range(18, 46);
        const double height = random.Range(20, 110);
        // The block is 3 narrower than its step, which leaves a gap to the next one, and it
        // reaches from its roof down to h whatever its height.
        cairo_rectangle(cr, x, groundY - height, width - 3, h - groundY + height);
        SetColour(cr, Hex(0x08101C));
        cairo_fill(cr);
        for (double wy = groundY - height + 6; wy < h - 4; wy += 9) {
            // Stopping 8 short of the step keeps a 3 wide window inside the wall: its right edge
            // stays below x + width - 5, and the wall ends at x + width - 3.
            for (double wx = x + 4; wx < x + width - 8; wx += 8) {
                // About 55 in 100 windows stay dark. A dark one uses one random number and a lit
                // one more, so changing this share also reshapes the buildings that follow.
                if (random.Range(0, 1) < 0.55) continue;
                cairo_rectangle(cr, wx, wy, 3, 4);
                SetColour(cr, random.Range(0, 1) < 0.5 ? palette::kFireYellow : palette::kHeroCore,
                          random.Range(0.35, 0.9));
                cairo_fill(cr);
            }
        }
        x += width;
    }
}

void ShotStreak(cairo_t* cr, double x, double y, double length) {
    // Both ends share the same y, so the colour varies along x alone and the streak has to be
    // horizontal. It fades in from the tail and is full white at x + length, where the glow marks
    // the head.
    cairo_pattern_t* line = cairo_pattern_create_linear(x, 0, x + length, 0);
    AddStop(line, 0.0, palette::kHeroGlow, 0.0);
    AddStop(line, 1.0, palette::kWhite, 1.0);
    cairo_set_source(cr, line);
    PathCapsule(cr, x, y, x + length, y, 2.2);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
    FillGlow(cr, x + length, y, 8, palette::kWhite, palette::kHeroGlow);
}

void EnemyBullet(cairo_t* cr, double x, double y) {
    FillGlow(cr, x, y, 9, palette::kWhite, palette::kEnemyPink);
}

void TakeOff(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, palette::kNightBlack, Hex(0x1B4A6E), 61, 160);
    FillGlow(cr, w / 2, h - 120, 320, Hex(0x2C6F8F), Hex(0x1B4A6E), 0.5);
    CityLights(cr, w, h - 110, h, 62);
    // The launch trail from the pad to her jet pack.
    cairo_pattern_t* trail = cairo_pattern_create_linear(0, h - 120, 0, 420);
    AddStop(trail, 0.0, palette::kHeroGlow, 0.0);
    AddStop(trail, 1.0, palette::kHeroCore, 0.8);
    cairo_set_source(cr, trail);
    // The trail narrows from 60 wide at the ground to 10 at y 420, centred on x 210 where the
    // figure is drawn. Only its foot follows h, so moving the figure means moving these points
    // too.
    cairo_move_to(cr, 190, h - 110);
    cairo_curve_to(cr, 190, 600, 200, 500, 205, 420);
    cairo_line_to(cr, 215, 420);
    cairo_curve_to(cr, 215, 500, 230, 600, 250, h - 110);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(trail);
    // Fields that a scene leaves alone keep whatever OruPose starts with.
    OruPose rising;
    rising.torso = 8;
    rising.head = -12;
    rising.frontArm[0] = -160;
    rising.frontArm[1] = -10;
    rising.backArm[0] = 40;
    rising.backArm[1] = 20;
    rising.frontLeg[0] = -6;
    rising.frontLeg[1] = 14;
    rising.backLeg[0] = 10;
    rising.backLeg[1] = 25;
    rising.thrusters = true;
    OruFigure::DrawBody(cr, 210, 360, 38, rising);
}

void Battle(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, palette::kNightBlack, palette::kNightPanel, 71, 120);
    PaintFloorGrid(cr, w, h, h * 0.7, w * 0.6, palette::kGridTeal, 0.6);
    PaintSphere(cr, 290, 110, 26, Hex(0x3CCB5A));
    PaintSphere(cr, 250, 230, 20, Hex(0xFF4040));
    PaintSphere(cr, 320, 300, 16, Hex(0xFFD23C));
    // PaintExplosion is given a size but no position, so the origin is moved for it. Without the
    // restore the bullets, streaks and figure below would shift by the same 150 and 30.
    cairo_save(cr);
    cairo_translate(cr, 150, 30);
    PaintExplosion(cr, 1, 6, 90, 90, 5);
    cairo_restore(cr);
    // Each bullet sits 80 to 105 pixels left of one of the spheres above, at nearly its height, so
    // moving a sphere means moving its bullet.
    EnemyBullet(cr, 200, 140);
    EnemyBullet(cr, 170, 215);
    EnemyBullet(cr, 215, 290);
    // The streaks climb to the right: their heads land at (190, 330), (230, 302) and (270, 274).
    for (int i = 0; i < 3; ++i)
        ShotStreak(cr, 120 + i * 40, 330 - i * 28, 70);
    OruPose flying;
    flying.torso = 62;
    flying.head = -52;
    flying.frontArm[0] = 20;
    flying.frontArm[1] = 20;
    flying.backArm[0] = 140;
    flying.backArm[1] = -10;
    flying.frontLeg[0] = -24;
    flying.frontLeg[1] = 30;
    flying.backLeg[0] = -8;
    flying.backLeg[1] = 40;
    flying.thrusters = true;
    flying.mood = OruMood::Determined;
    OruFigure::DrawBody(cr, 110, 380, 30, flying);
}

void Companion(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, Hex(0x0B1424), Hex(0x2A2A4A), 81, 90);
    // The light goes down before the grid and the CEO, so it shows behind him and the grid lines
    // stay visible across it.
    FillGlow(cr, w * 0.66, h * 0.42, 190, Hex(0xFFE6A0), palette::kReflectGold, 0.6);
    PaintFloorGrid(cr, w, h, h * 0.72, w / 2, palette::kGridTeal, 0.5);
    CeoFigure::DrawBody(cr, w * 0.68, h * 0.78, 48, true);
    OruPose standing;
    standing.head = -10;
    standing.frontArm[0] = -25;
    standing.frontArm[1] = -30;
    standing.backArm[0] = 150;
    standing.backArm[1] = 20;
    standing.mood = OruMood::Happy;
    OruFigure::DrawBody(cr, w * 0.3, h * 0.6, 34, standing);
}

void Boss(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, Hex(0x14061A), palette::kNightPanel, 91, 80);
    FillGlow(cr, w / 2, 150, 200, palette::kEnemyPink, palette::kEnemyViolet, 0.5);
    PaintSphere(cr, w / 2, 150, 95, Hex(0xE040E0));
    // The two ellipses, 150 by 36 and 130 by 30, are wider than the sphere's 95 and are stroked
    // after it, so they cross its front as well as its sides.
    for (int ring = 0; ring < 2; ++ring) {
        PathEllipse(cr, w / 2, 150, 150 - ring * 20, 36 - ring * 6, -0.2);
        SetColour(cr, palette::kEnemyViolet, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 8; ++i) {
        // Screen y grows downwards, so angles from 0.6 to 2.42 fan out below the sphere from right
        // to left. The distance grows from 150 to 192: the first bullet is about 124 right and 85
        // down from the centre, the last 144 left and 127 down.
        const double angle = 0.6 + i * 0.26;
        EnemyBullet(cr, w / 2 + std::cos(angle) * (150 + i * 6), 150 + std::sin(angle) * (150 + i * 6));
    }
    // The shield's gold ring around her, turning a bullet back.
    FillGlow(cr, w / 2, 390, 100, Hex(0xFFE6A0), palette::kReflectGold, 0.35);
    // cairo_arc draws a line from any current point to its start, so the path is emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, 390, 95, 0, 2 * M_PI);
    SetColour(cr, palette::kReflectGold, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // This point is about 104 from the ring's centre, just outside its radius of 95, so the turned
    // bullet appears to leave the shield.
    FillGlow(cr, w / 2 + 60, 305, 12, palette::kWhite, palette::kReflectGold);
    OruPose facing;
    facing.head = 0;
    facing.frontArm[0] = -150;
    facing.frontArm[1] = -20;
    facing.backArm[0] = 150;
    facing.backArm[1] = 20;
    facing.frontLeg[0] = -14;
    facing.backLeg[0] = 14;
    facing.thrusters = true;
    facing.mood = OruMood::Determined;
    OruFigure::DrawBody(cr, w / 2, 420, 26, facing);
}

void Victory(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, palette::kNightBlack, Hex(0x16304E), 101, 140);
    // Each row is centre x, centre y and radius, and shares its index with colours. Adding a burst
    // means extending both arrays and the loop limit.
    const double bursts[][3] = {{90, 110, 70}, {270, 90, 60}, {200, 200, 45}, {300, 230, 35}};
    const Rgb colours[] = {palette::kReflectGold, palette::kHeroGlow, palette::kEnemyPink,
                           palette::kLockOnGreen};
    for (int i = 0; i < 4; ++i) {
        const double x = bursts[i][0], y = bursts[i][1], r = bursts[i][2];
        FillGlow(cr, x, y, r * 0.6, palette::kWhite, colours[i], 0.6);
        for (int ray = 0; ray < 16; ++ray) {
            // Sixteen steps of 22.5 degrees close the circle. Each ray runs from 0.3 r to r, so
            // the first burst, of radius 70, has rays from 21 to 70 with a spark at each tip.
            const double angle = ray * M_PI / 8;
            cairo_new_path(cr);
            cairo_move_to(cr, x + std::cos(angle) * r * 0.3, y + std::sin(angle) * r * 0.3);
            cairo_line_to(cr, x + std::cos(angle) * r, y + std::sin(angle) * r);
            SetColour(cr, colours[i], 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            FillGlow(cr, x + std::cos(angle) * r, y + std::sin(angle) * r, 4, palette::kWhite, colours[i]);
        }
    }
    OruPose cheering;
    cheering.head = -8;
    cheering.frontArm[0] = -150;
    cheering.frontArm[1] = -15;
    cheering.backArm[0] = 30;
    cheering.backArm[1] = 70;
    cheering.frontLeg[0] = -10;
    cheering.backLeg[0] = 30;
    cheering.backLeg[1] = -60;
    cheering.thrusters = true;
    cheering.mood = OruMood::Happy;
    OruFigure::DrawBody(cr, w / 2, 390, 34, cheering);
}

void Home(cairo_t* cr, double w, double h) {
    // The sky is opaque from top to bottom and is painted over the whole surface, so it has to
    // come first. Below 0.82 h the last colour simply continues.
    cairo_pattern_t* dawn = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(dawn, 0.0, palette::kNightBlue, 1.0);
    AddStop(dawn, 0.45, Hex(0x3A3F78), 1.0);
    AddStop(dawn, 0.7, Hex(0xE07A5A), 1.0);
    AddStop(dawn, 0.82, Hex(0xFFC27A), 1.0);
    cairo_set_source(cr, dawn);
    cairo_paint(cr);
    cairo_pattern_destroy(dawn);
    SeededRandom stars(112);
    for (int i = 0; i < 70; ++i) {
        // Position, radius and strength are taken from one random sequence, so reordering these
        // calls or adding one moves every later star.
        const double x = stars.Range(0, w), y = stars.Range(0, h * 0.4);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, stars.Range(0.4, 1.1), 0, 2 * M_PI);
        // Stars fade as they near the bright part of the sky: at y 0.2 h the strength is halved,
        // and at 0.4 h it reaches zero.
        SetColour(cr, palette::kWhite, stars.Range(0.2, 0.8) * (1 - y / (h * 0.4)));
        cairo_fill(cr);
    }
    // The sun is centred on the skyline's base height and painted before it, so the buildings
    // stand dark against the light.
    FillGlow(cr, w * 0.6, h * 0.82, 230, Hex(0xFFF2C0), Hex(0xFF9A50), 0.9);
    CityLights(cr, w, h * 0.82, h, 113);
    // Oru and the CEO flying home side by side towards the sunrise.
    OruPose flying;
    flying.torso = 60;
    flying.head = -50;
    flying.frontArm[0] = 15;
    flying.frontArm[1] = 20;
    flying.backArm[0] = 150;
    flying.backArm[1] = 0;
    flying.frontLeg[0] = -28;
    flying.frontLeg[1] = 28;
    flying.backLeg[0] = -10;
    flying.backLeg[1] = 36;
    flying.thrusters = true;
    flying.mood = OruMood::Happy;
    PaintSpeedLines(cr, 150, 360, 40, 160, 12, 114);
    OruFigure::DrawBody(cr, 170, 370, 28, flying);
    // His light comes after her figure and before his own, so where they overlap it falls on her
    // but stays behind him.
    FillGlow(cr, 280, 320, 50, Hex(0xFFE6A0), palette::kReflectGold, 0.6);
    CeoFigure::DrawBody(cr, 280, 350, 20, true);
}

} // namespace

void PaintEndingSlide(cairo_t* cr, int slide, double w, double h) {
    // The first and last slides fill the picture themselves and return before any card is begun.
    if (slide == 0) return TakeOff(cr, w, h);
    if (slide == 5) return Home(cr, w, h);
    // The scene is painted between BeginCard and FinishCard, so a new case has to break rather
    // than return, or the card would be left without its finish.
    BeginCard(cr, w, h);
    switch (slide) {
    case 1:
        Battle(cr, w, h);
        break;
    case 2:
        Companion(cr, w, h);
        break;
    case 3:
        Boss(cr, w, h);
        break;
    // Slide 4 lands here, and so does any number without a case of its own, such as 6 or -1.
    default:
        Victory(cr, w, h);
        break;
    }
    FinishCard(cr, w, h, slide == 2 ? palette::kReflectGold : palette::kHeroGlow);
}

void PaintCeoPortrait(cairo_t* cr, double w, double h) {
    // Half the shorter side keeps the light centred and inside a picture that is not square. At
    // 128 by 128, r is 64, the portrait's size is about 27 and its centre sits 5 above the middle.
    const double r = std::min(w, h) / 2;
    FillGlow(cr, w / 2, h / 2, r, Hex(0xFFF0C8), palette::kReflectGold, 0.9);
    CeoFigure::DrawPortrait(cr, w / 2, h / 2 - r * 0.08, r * 0.42);
}

void PaintCeoBurst(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    cairo_pattern_t* rays = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(rays, 0.0, palette::kWhite, 1.0);
    AddStop(rays, 0.4, Hex(0xFFE6A0), 0.8);
    // The colour runs out exactly at the star's outer radius, so its points dissolve instead of
    // ending in sharp tips.
    AddStop(rays, 1.0, palette::kReflectGold, 0.0);
    cairo_set_source(cr, rays);
    PathStar(cr, cx, cy, 12, r, r * 0.45, 0);
    cairo_fill(cr);
    cairo_pattern_destroy(rays);
    FillGlow(cr, cx, cy, r * 0.75, palette::kWhite, palette::kReflectGold);
    CeoFigure::DrawPortrait(cr, cx, cy - r * 0.05, r * 0.3);
}

// The rescue's standing shield, drawn over the heroine at 3/4 opacity: a clear bubble whose
// middle stays almost empty so she reads whole through it, a bright gold rim, a faint honeycomb
// that only gathers toward the rim, a bubble's gleams, and the CEO small at its top, holding it.
// Hit, the same bubble flashes at its rim.
void PaintCeoShield(cairo_t* cr, bool flashing, double w, double h) {
    // The radius is fixed, not taken from w and h, so the picture needs room around it: the
    // flashing rim, centred at 87.5 and 14 wide, reaches 94.5 from the middle.
    const double cx = w / 2, cy = h / 2, r = 90;
    const Rgb paleGold = Mix(palette::kReflectGold, palette::kWhite, 0.45);
    // The bubble's body: clear inside, tinted only near its edge, as a soap bubble is.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(body, 0.0, palette::kReflectGold, 0.0);
    AddStop(body, 0.6, palette::kReflectGold, 0.0);
    AddStop(body, 0.88, palette::kReflectGold, flashing ? 0.2 : 0.08);
    AddStop(body, 1.0, paleGold, flashing ? 0.5 : 0.3);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // A honeycomb of light, faded out toward the middle.
    cairo_push_group(cr);
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
    cairo_clip(cr);
    const double cell = 13;
    for (int col = -8; col <= 8; ++col) {
        for (int row = -8; row <= 8; ++row) {
            // Columns 1.5 cells apart and rows a cell times root 3 apart make the hexagons share
            // edges, with odd columns lowered by half a row. The test is against 0 because -3 % 2
            // is -1 in C++.
            const double x = cx + col * cell * 1.5,
                         y = cy + (row + (col % 2 != 0 ? 0.5 : 0.0)) * cell * std::sqrt(3.0);
            cairo_new_path(cr);
            // On an empty path the first cairo_line_to only sets the starting corner.
            for (int k = 0; k < 6; ++k)
                cairo_line_to(cr, x + std::cos(k * M_PI / 3) * cell, y + std::sin(k * M_PI / 3) * cell);
            cairo_close_path(cr);
            SetColour(cr, flashing ? palette::kWhite : paleGold);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(fade, 0.0, palette::kWhite, 0.0);
    AddStop(fade, 0.55, palette::kWhite, 0.0);
    AddStop(fade, 0.95, palette::kWhite, flashing ? 0.45 : 0.28);
    // Only the alpha of fade counts here, its white does not. The lines stay invisible out to 0.55
    // r, about 50 pixels, then strengthen toward the rim.
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    // Gleams: a long one up on the left, a short one beside it, a faint one low on the right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles are in units of pi and run clockwise on screen; radius is a share of r. The short
    // gleam is about 14 long at radius 72, and its round caps add 2 at each end.
    const struct {
        double from, to, radius, width, alpha;
    } gleams[] = {{1.12, 1.38, 0.8, 4.0, 0.6}, {1.44, 1.5, 0.8, 4.0, 0.6}, {0.12, 0.42, 0.84, 2.5, 0.3}};
    for (const auto& gleam : gleams) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * gleam.radius, M_PI * gleam.from, M_PI * gleam.to);
        SetColour(cr, palette::kWhite, gleam.alpha);
        cairo_set_line_width(cr, gleam.width);
        cairo_stroke(cr);
    }
    // The rim: a soft glow, a solid gold band and a white line along its inside.
    // Brighter than the reflected shots' gold: the game draws the whole bubble at 3/4 opacity.
    const Rgb rimGold = Mix(palette::kReflectGold, palette::kFireYellow, 0.4);
    // Here radius is in pixels, and the order is widest first so that each ring stays visible
    // under the next. At rest the gold covers 85.25 to 89.75 and the white 84.9 to 86.1, right on
    // its inner edge.
    const struct {
        double radius, width;
        Rgb colour;
        double alpha;
    } rim[] = {{r - 2.5, flashing ? 14.0 : 8.0, palette::kReflectGold, flashing ? 0.6 : 0.4},
               {r - 2.5, flashing ? 6.0 : 4.5, flashing ? Mix(rimGold, palette::kWhite, 0.35) : rimGold, 1.0},
               {r - 4.5, flashing ? 1.8 : 1.2, palette::kWhite, flashing ? 1.0 : 0.8}};
    for (const auto& ring : rim) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, ring.radius, 0, 2 * M_PI);
        SetColour(cr, ring.colour, ring.alpha);
        cairo_set_line_width(cr, ring.width);
        cairo_stroke(cr);
    }
    if (flashing) {
        // Sparks of the hit all round the rim.
        for (int i = 0; i < 16; ++i) {
            const double angle = i * M_PI / 8 + 0.2;
            FillGlow(cr, cx + std::cos(angle) * (r - 2.5), cy + std::sin(angle) * (r - 2.5), 7,
                     palette::kWhite, palette::kReflectGold, 0.9);
        }
    }
    // The CEO at the top of his bubble, in a little light of his own.
    const double headRadius = 12, ceoY = cy - r + 14;
    FillGlow(cr, cx, ceoY + 2, 22, Hex(0xFFF0C8), palette::kReflectGold, 0.8);
    CeoFigure::DrawPortrait(cr, cx, ceoY, headRadius);
}

} // namespace pictures
