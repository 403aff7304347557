// The review sheet of every picture cell.
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Lettering.h"
#include "Shapes.h"

namespace pictures {

namespace {
// Collects picture cells as tiles and lays them out on one large PNG, six to a row. Add cuts a
// surface into cells and notes only where each one lies; the pixels are read in Write, so the
// surfaces must stay alive until then. Write sizes the sheet from the tile count and has DrawPanel
// paint each cell twice, on a checker and below that on a dark grid, with a label underneath.
constexpr int kColumns = 6;
constexpr double kPanelW = 250, kPanelH = 110;
constexpr double kTileW = kPanelW + 16, kTileH = kPanelH * 2 + 34;

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    SetColour(cr, Hex(0x808080));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetColour(cr, Hex(0x9A9A9A));
    for (double cy = 0; cy < h; cy += 8) {
        // Every other row starts one square in: cy = 8 gives an offset of 8, and cy = 16 gives 0
        // again.
        for (double cx = std::fmod(cy / 8, 2) * 8; cx < w; cx += 16) {
            // The last squares are trimmed to the panel: at 110 high the bottom row starts at 104
            // and is 6 tall.
            cairo_rectangle(cr, x + cx, y + cy, std::min(8.0, w - cx), std::min(8.0, h - cy));
        }
    }
    cairo_fill(cr);
}

void DarkScene(cairo_t* cr, double x, double y, double w, double h) {
    SetColour(cr, Hex(0x0A0A0A));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetColour(cr, Hex(0x007F7F), 0.6);
    cairo_set_line_width(cr, 1);
    // Starting on a half pixel centres each 1-pixel line on a pixel column, so it stays sharp
    // instead of smearing over two.
    for (double gx = 12.5; gx < w; gx += 25) {
        cairo_move_to(cr, x + gx, y);
        cairo_line_to(cr, x + gx, y + h);
    }
    for (double gy = 12.5; gy < h; gy += 25) {
        cairo_move_to(cr, x, y + gy);
        cairo_line_to(cr, x + w, y + gy);
    }
    cairo_stroke(cr);
}

} // namespace

void ContactSheet::Add(const std::string& file, cairo_surface_t* surface, int across, int down) {
    const int cellW = cairo_image_surface_get_width(surface) / across;
    const int cellH = cairo_image_surface_get_height(surface) / down;
    const bool grid = across * down > 1;
    for (int cell = 0; cell < across * down; ++cell) {
        const std::string label = grid ? file + " #" + std::to_string(cell) : file;
        // Cells are numbered row by row: with 4 across, cell 5 lies in column 1 of row 1.
        tiles_.push_back({label, surface, (cell % across) * cellW, (cell / across) * cellH, cellW, cellH});
    }
}

void ContactSheet::DrawPanel(cairo_t* cr, const Tile& tile, double x, double y, bool dark) {
    if (dark) {
        DarkScene(cr, x, y, kPanelW, kPanelH);
    } else {
        Checker(cr, x, y, kPanelW, kPanelH);
    }
    // Small sprites are enlarged with hard pixels so their edges can be judged; large ones shrink.
    const double scale = std::min({kPanelW / tile.w, kPanelH / tile.h, 8.0});
    // A 3 x 3 cell hits the cap of 8 and is drawn 24 x 24; a 500 x 100 cell gets 250 / 500 = 0.5.
    const double drawnW = tile.w * scale, drawnH = tile.h * scale;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kPanelW, kPanelH);
    cairo_clip(cr);
    cairo_translate(cr, x + (kPanelW - drawnW) / 2, y + (kPanelH - drawnH) / 2);
    cairo_scale(cr, scale, scale);
    // The negative offset brings the cell's corner to the origin, and the rectangle filled below
    // keeps neighbouring cells out.
    cairo_set_source_surface(cr, tile.surface, -tile.x, -tile.y);
    cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, tile.w, tile.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool ContactSheet::Write(const std::string& path) const {
    // Rounds up, so 7 tiles take (7 + 5) / 6 = 2 rows.
    const int rows = (static_cast<int>(tiles_.size()) + kColumns - 1) / kColumns;
    Canvas sheet(static_cast<int>(kColumns * kTileW), static_cast<int>(rows * kTileH));
    cairo_t* cr = sheet.cr();
    FillBackground(cr, Hex(0x3A3A3A));
    TextStyle labelStyle;
    labelStyle.size = 12;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const double x = (i % kColumns) * kTileW + 8;
        const double y = (i / kColumns) * kTileH + 6;
        DrawPanel(cr, tiles_[i], x, y, false);
        DrawPanel(cr, tiles_[i], x, y + kPanelH + 2, true);
        const std::string label =
            tiles_[i].label + "  " + std::to_string(tiles_[i].w) + "x" + std::to_string(tiles_[i].h);
        DrawTextCentred(cr, label, labelStyle, x + kPanelW / 2, y + kPanelH * 2 + 14, Hex(0xFFFFFF));
    }
    return cairo_surface_write_to_png(sheet.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace pictures
