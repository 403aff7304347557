// Painters of the full-screen pictures.
#include "SceneArt.h"

#include <cmath>

#include "Backdrop.h"
#include "Lettering.h"
#include "OruFigure.h"
#include "Shapes.h"

namespace pictures {

namespace {

// The "Zentrova" logo, shared by the logo screen and the key visual, in a glow `glowReach` times
// its size.
void Logo(cairo_t* cr, double cx, double cy, double size, double glowReach) {
    FillGlow(cr, cx, cy, size * glowReach, palette::kHeroGlow, palette::kNightPanel, 0.25);
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.logo = true;
    style.spacing = size * 0.04;
    DrawLogoText(cr, "Zentrova", style, cx, cy, palette::kWhite, palette::kHeroGlow, palette::kHeroGlow,
                 size * 0.045);
    const TextBox box = MeasureText(cr, "Zentrova", style);
    cairo_pattern_t* line = cairo_pattern_create_linear(cx - box.width / 2, 0, cx + box.width / 2, 0);
    AddStop(line, 0.0, palette::kMenuOrange, 0.0);
    AddStop(line, 0.5, palette::kMenuOrange, 1.0);
    AddStop(line, 1.0, palette::kMenuOrange, 0.0);
    cairo_set_source(cr, line);
    cairo_rectangle(cr, cx - box.width / 2, cy + box.height * 0.62, box.width, size * 0.035);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
}

// The studio's mark: a four-pointed star inside a ring, like a light over the horizon.
void StudioMark(cairo_t* cr, double cx, double cy, double r) {
    FillGlow(cr, cx, cy, r * 1.8, palette::kHeroCore, palette::kGridTeal, 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, palette::kHudTeal);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    PathStar(cr, cx, cy, 4, r * 0.85, r * 0.18, 0);
    SetColour(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 1.6, cy + r * 0.35);
    cairo_line_to(cr, cx + r * 1.6, cy + r * 0.35);
    SetColour(cr, palette::kHudTeal, 0.8);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
}

void DistantEnemies(cairo_t* cr) {
    struct Placed {
        double x, y, r;
        unsigned colour;
    };
    const Placed spheres[] = {{70, 120, 9, 0x3CCB5A}, {180, 230, 6, 0x3C7BFF}, {360, 245, 5, 0xFF4040},
                              {735, 70, 7, 0xFFD23C}, {520, 60, 5, 0xE040E0},  {290, 60, 4, 0xFF9A2C}};
    for (const Placed& sphere : spheres)
        PaintSphere(cr, sphere.x, sphere.y, sphere.r, Hex(sphere.colour));
}

// Paints the night sky again over a rectangle with a soft edge `feather` wide, hiding stars,
// grid and glows there: a calm ground for text.
void CalmArea(cairo_t* cr, double x, double y, double w, double h, double feather, Rgb top, Rgb bottom,
              double skyHeight) {
    // Nested rectangles, each a little smaller and adding a little cover, make the soft edge
    // round the rectangle itself, which is covered whole.
    constexpr int kLayers = 24;
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    for (int i = 0; i < kLayers; ++i) {
        const double grow = feather * (1.0 - static_cast<double>(i) / (kLayers - 1));
        PathRoundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, feather * 0.5 + grow);
        SetColour(cr, palette::kWhite, 0.16);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_pattern_t* cover = cairo_pop_group(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, skyHeight);
    AddStop(sky, 0.0, top, 1.0);
    AddStop(sky, 1.0, bottom, 1.0);
    cairo_set_source(cr, sky);
    cairo_mask(cr, cover);
    cairo_pattern_destroy(sky);
    cairo_pattern_destroy(cover);
}

} // namespace

void PaintSolid(cairo_t* cr, Rgb colour) {
    FillBackground(cr, colour);
}

void PaintMakerSplash(cairo_t* cr, double w, double h) {
    cairo_pattern_t* night = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.7);
    AddStop(night, 0.0, palette::kNightBlue, 1.0);
    AddStop(night, 1.0, palette::kNightBlack, 1.0);
    cairo_set_source(cr, night);
    cairo_paint(cr);
    cairo_pattern_destroy(night);
    StudioMark(cr, w / 2, h * 0.4, 42);
    TextStyle name;
    name.size = 40;
    name.bold = true;
    name.logo = true;
    name.spacing = 9;
    DrawTextCentred(cr, kStudioName, name, w / 2, h * 0.56, palette::kWhite);
    TextStyle presents;
    presents.size = 16;
    presents.spacing = 6;
    DrawTextCentred(cr, "PRESENTS", presents, w / 2, h * 0.64, palette::kHudTeal);
}

void PaintLogoScreen(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, palette::kNightBlack, palette::kNightPanel, 11, 260);
    PaintFloorGrid(cr, w, h, h * 0.62, w / 2, palette::kGridTeal, 0.8);
    Logo(cr, w / 2, h * 0.42, 112, 2.6);
    TextStyle tagline;
    tagline.size = 18;
    tagline.spacing = 8;
    DrawTextCentred(cr, "A  NIGHT  SKY  SHOOTING  GAME", tagline, w / 2, h * 0.56, palette::kHeroCore, 0.85);
}

void PaintKeyVisual(cairo_t* cr, double w, double h) {
    const Rgb skyTop = palette::kNightBlack, skyBottom = Hex(0x163252);
    PaintNightSky(cr, w, h, skyTop, skyBottom, 29, 240);
    // The grid fans out under her on the right and fades out before the menu's side.
    cairo_push_group(cr);
    PaintFloorGrid(cr, w, h, 440, 560, palette::kGridTeal, 0.6);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* gridFade = cairo_pattern_create_linear(320, 0, 480, 0);
    AddStop(gridFade, 0.0, palette::kWhite, 0.0);
    AddStop(gridFade, 1.0, palette::kWhite, 1.0);
    cairo_mask(cr, gridFade);
    cairo_pattern_destroy(gridFade);
    DistantEnemies(cr);
    // A big soft light behind her, then her trail and the figure itself.
    FillGlow(cr, 620, 410, 210, Hex(0x2B6A9A), palette::kNightPanel, 0.6);
    PaintSpeedLines(cr, 520, 440, 36, 170, 22, 5);
    OruPose flying;
    flying.torso = 58;
    flying.head = -48;
    flying.frontArm[0] = 15;
    flying.frontArm[1] = 20;
    flying.backArm[0] = 150;
    flying.backArm[1] = 0;
    flying.frontLeg[0] = -30;
    flying.frontLeg[1] = 25;
    flying.backLeg[0] = -12;
    flying.backLeg[1] = 35;
    flying.thrusters = true;
    flying.mood = OruMood::Confident;
    OruFigure::DrawBody(cr, 580, 430, 54, flying);
    Logo(cr, 330, 150, 92, 1.6);
    // Quiet night where the title's text goes: the six menu entries down the left, and the
    // "Press Z Key" line across the middle before them.
    CalmArea(cr, 60, 250, 240, 320, 24, skyTop, skyBottom, h);
    CalmArea(cr, 260, 312, 280, 62, 18, skyTop, skyBottom, h);
}

void PaintGameOver(cairo_t* cr, double w, double h) {
    PaintNightSky(cr, w, h, Hex(0x0A0610), Hex(0x2A0F2A), 41, 140);
    PaintFloorGrid(cr, w, h, 380, w / 2, Hex(0x7F2F6F), 0.6);
    FillGlow(cr, w / 2, 470, 260, Hex(0x6A2050), Hex(0x2A0F2A), 0.5);
    OruPose downed;
    downed.torso = -96;
    downed.head = 20;
    downed.frontArm[0] = 70;
    downed.frontArm[1] = 30;
    downed.backArm[0] = -20;
    downed.backArm[1] = 15;
    downed.frontLeg[0] = 6;
    downed.frontLeg[1] = 22;
    downed.backLeg[0] = -12;
    downed.backLeg[1] = 8;
    downed.mood = OruMood::Downed;
    OruFigure::DrawBody(cr, 470, 470, 44, downed);
    // Little stars circling over her head.
    for (int i = 0; i < 3; ++i) {
        const double angle = i * 2 * M_PI / 3 + 0.4;
        const double x = 362 + std::cos(angle) * 44, y = 392 + std::sin(angle) * 11;
        FillGlow(cr, x, y, 12, palette::kFireYellow, palette::kReflectGold, 0.6);
        PathStar(cr, x, y, 5, 8, 3.5, angle);
        SetColour(cr, palette::kFireYellow);
        cairo_fill(cr);
    }
    TextStyle title;
    title.size = 96;
    title.bold = true;
    title.logo = true;
    title.spacing = 10;
    DrawLogoText(cr, "GAME OVER", title, w / 2, 190, Hex(0xFFD0E8), palette::kEnemyPink,
                 palette::kEnemyViolet, 4);
}

} // namespace pictures
