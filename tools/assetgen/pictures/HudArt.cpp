// Painters of the HUD and the banners.
#include "HudArt.h"

#include <algorithm>
#include <cmath>

#include "Lettering.h"
#include "OruFigure.h"
#include "Shapes.h"

namespace pictures {

namespace {

// Paints HUD panels, portrait badges and banners into a cell of w x h pixels with its corner at
// the origin. Each painter builds from back to front: a gradient backing first, then the figure or
// the lettering, with borders added where they will not be covered or clipped. The banners share
// one backing band and differ in accent colour and text. Portraits are clipped to their frame
// between a save and a restore, so the clip does not reach later drawing.
void AccentLine(cairo_t* cr, double x0, double x1, double y, Rgb colour, double width) {
    cairo_pattern_t* line = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(line, 0.0, colour, 0.0);
    AddStop(line, 0.2, colour, 1.0);
    AddStop(line, 0.8, colour, 1.0);
    AddStop(line, 1.0, colour, 0.0);
    cairo_set_source(cr, line);
    cairo_rectangle(cr, x0, y - width / 2, x1 - x0, width);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
}

// The band covers 12% to 88% of the height and fades out towards both sides, so a banner has no
// hard left or right end. The accent lines are centred on its top and bottom edges.
void BannerBand(cairo_t* cr, double w, double h, Rgb accent) {
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(band, 0.0, palette::kNightPanel, 0.0);
    AddStop(band, 0.25, palette::kNightPanel, 0.8);
    AddStop(band, 0.75, palette::kNightPanel, 0.8);
    AddStop(band, 1.0, palette::kNightPanel, 0.0);
    cairo_set_source(cr, band);
    cairo_rectangle(cr, 0, h * 0.12, w, h * 0.76);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    AccentLine(cr, 0, w, h * 0.12, accent, 1.5);
    AccentLine(cr, 0, w, h * 0.88, accent, 1.5);
}

} // namespace

void PaintScoreBoard(cairo_t* cr, double w, double h) {
    cairo_pattern_t* panel = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(panel, 0.0, palette::kNightPanel, 1.0);
    AddStop(panel, 1.0, palette::kNightBlue, 1.0);
    cairo_set_source(cr, panel);
    // Stops 3 pixels short of the bottom, which is kept for the solid teal edge.
    cairo_rectangle(cr, 0, 0, w, h - 3);
    cairo_fill(cr);
    cairo_pattern_destroy(panel);
    // Faint scan lines, a slot behind the face and a divider before the score.
    for (double y = 2; y < h - 4; y += 4) {
        cairo_rectangle(cr, 0, y, w, 1);
        SetColour(cr, palette::kGridTeal, 0.08);
        cairo_fill(cr);
    }
    // The slot and the divider sit at fixed pixel positions, not shares of w and h, so the board
    // must be wider than the divider's right edge at 389.5 and taller than the slot's bottom at
    // 53.
    PathRoundedRect(cr, 1, 1, 52, 52, 8);
    SetColour(cr, palette::kNightBlack, 0.5);
    cairo_fill_preserve(cr);
    SetColour(cr, palette::kHudTeal, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Runs from 8 to h - 10, ending where the glow above the bottom edge begins.
    cairo_rectangle(cr, 388, 8, 1.5, h - 18);
    SetColour(cr, palette::kHudTeal, 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 3, w, 3);
    SetColour(cr, palette::kHudTeal);
    cairo_fill(cr);
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, h - 10, 0, h - 3);
    AddStop(glow, 0.0, palette::kHudTeal, 0.0);
    AddStop(glow, 1.0, palette::kHudTeal, 0.45);
    cairo_set_source(cr, glow);
    // Covers just the 7 pixels the gradient spans, so the glow is strongest where it touches the
    // solid edge.
    cairo_rectangle(cr, 0, h - 10, w, 7);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

void PaintOruFace(cairo_t* cr, int face, double w, double h) {
    // `face` indexes both tables and must be 0 to 3; the two must stay in the same order.
    const OruMood moods[] = {OruMood::Confident, OruMood::Determined, OruMood::Worried, OruMood::Downed};
    const Rgb backs[] = {Hex(0x14406A), Hex(0x1B3A5E), Hex(0x4A2E5C), Hex(0x5C1F35)};
    // The 1.5 leaves room for the ring: its 2-pixel stroke reaches 1 beyond r. In a 50 x 50 cell r
    // is 23.5 and the ring ends at 24.5, half a pixel inside.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* back = cairo_pattern_create_radial(cx, cy - r * 0.3, 0, cx, cy, r);
    AddStop(back, 0.0, Mix(backs[face], palette::kWhite, 0.25), 1.0);
    AddStop(back, 1.0, backs[face], 1.0);
    cairo_set_source(cr, back);
    // Keeps the circle as the current path so that the clip below can use it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(back);
    cairo_clip(cr);
    // The circle ends 0.7 r, or about 1.17 head radii, below this anchor. DrawPortrait puts the
    // neck 0.85 below it, so only the shoulders show.
    OruFigure::DrawPortrait(cr, cx, cy + r * 0.3, r * 0.6, moods[face]);
    cairo_restore(cr);
    // The ring is drawn after the restore because the clip would cut away its outer half. The save
    // does not cover the path, so it is cleared and built again.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, face == 3 ? palette::kEnemyPink : palette::kHudTeal);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void PaintOruIcon(cairo_t* cr, double w, double h) {
    // The hair spans about 3.4 head radii across the tails, so 3.6 leaves a small margin.
    const double unit = std::min(w, h) / 3.6;
    // A faint cyan halo keeps the little head readable on the dark scene.
    FillGlow(cr, w / 2, h / 2, std::min(w, h) / 2, palette::kHeroGlow, palette::kHeroGlow, 0.35);
    // The head reaches about 1.1 units up and the tails 2.05 down, so raising it by 0.45 roughly
    // centres the whole shape.
    OruFigure::DrawHead(cr, w / 2, h / 2 - unit * 0.45, unit, OruMood::Confident);
}

void PaintPauseBanner(cairo_t* cr, double w, double h) {
    BannerBand(cr, w, h, palette::kMenuOrange);
    TextStyle style;
    style.size = h * 0.5;
    style.bold = true;
    style.logo = true;
    style.spacing = h * 0.12;
    DrawLogoText(cr, "PAUSE", style, w / 2, h / 2, Hex(0xFFD27F), palette::kMenuOrange, palette::kMenuOrange,
                 2.0);
}

void PaintStageName(cairo_t* cr, int stage, double w, double h) {
    BannerBand(cr, w, h, palette::kHudTeal);
    TextStyle style;
    style.size = h * 0.52;
    style.bold = true;
    style.logo = true;
    // The longer second name gets tighter letters: at h = 50 the spacing is 4 pixels instead of
    // 10.
    style.spacing = stage == 0 ? h * 0.2 : h * 0.08;
    // Stage 0 shows the first text; any other value shows the second name.
    const char* text = stage == 0 ? "STAGE 1" : kSecondStageName;
    DrawLogoText(cr, text, style, w / 2, h / 2, palette::kWhite, palette::kHeroCore, palette::kHeroGlow, 1.5);
}

void PaintWindowIcon(cairo_t* cr, double w, double h) {
    PathRoundedRect(cr, 4, 4, w - 8, h - 8, w * 0.18);
    cairo_pattern_t* tile = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(tile, 0.0, Hex(0x1D4470), 1.0);
    AddStop(tile, 1.0, palette::kNightBlue, 1.0);
    cairo_set_source(cr, tile);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(tile);
    SetColour(cr, palette::kHudTeal);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_save(cr);
    // The border stroke covers 2 to 6 pixels from the edge. Clipping at 6 lets the portrait fill
    // the inside without painting over it.
    PathRoundedRect(cr, 6, 6, w - 12, h - 12, w * 0.17);
    cairo_clip(cr);
    OruFigure::DrawPortrait(cr, w / 2, h * 0.5, w * 0.24, OruMood::Confident);
    cairo_restore(cr);
}

} // namespace pictures
