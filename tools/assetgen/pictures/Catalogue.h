// The table of every picture the generator writes: file name, grid cut, cell size, what it shows and
// the painter of one cell.
#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct PictureEntry {
    std::string file; // inside <data>/graph
    int across = 1;
    int down = 1;
    int cellWidth = 0;
    int cellHeight = 0;
    std::string shows; // one line for the review: what the picture is and why this size
    // Paints cell `cell` into a cellWidth x cellHeight area at the origin.
    std::function<void(cairo_t* cr, int cell, double w, double h)> paint;

    int width() const { return across * cellWidth; }
    int height() const { return down * cellHeight; }
    int cells() const { return across * down; }
};

const std::vector<PictureEntry>& Catalogue();

} // namespace pictures
