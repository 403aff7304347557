// The review sheet: every cell of every picture, labelled, over a checker (so alpha shows) and over
// the game's dark scene with its teal grid.
#pragma once

#include <cairo.h>
#include <string>
#include <vector>

namespace pictures {

class ContactSheet {
public:
    // Adds every cell of one painted picture; `surface` holds the whole picture.
    void Add(const std::string& file, cairo_surface_t* surface, int across, int down);
    bool Write(const std::string& path) const;

private:
    struct Tile {
        std::string label;
        cairo_surface_t* surface; // not owned: lives as long as the generator's canvases
        int x, y, w, h;           // the cell inside the surface
    };
    static void DrawPanel(cairo_t* cr, const Tile& tile, double x, double y, bool dark);

    std::vector<Tile> tiles_;
};

} // namespace pictures
