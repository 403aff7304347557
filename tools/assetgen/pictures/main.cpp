// assetgen_pictures <data dir> <review dir>: paints every picture of the catalogue into <data>/graph
// and the contact sheet into <review>/pictures.
// assetgen_pictures --icon SIZE FILE: paints the window icon SIZE pixels square for the desktop's
// icon theme, drawn at that size rather than scaled from another.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Catalogue.h"
#include "ContactSheet.h"
#include "HudArt.h"
#include "StraightImage.h"

namespace {

std::unique_ptr<pictures::Canvas> Paint(const pictures::PictureEntry& entry) {
    auto canvas = std::make_unique<pictures::Canvas>(entry.width(), entry.height());
    cairo_t* cr = canvas->cr();
    for (int cell = 0; cell < entry.cells(); ++cell) {
        cairo_save(cr);
        cairo_translate(cr, (cell % entry.across) * entry.cellWidth,
                        (cell / entry.across) * entry.cellHeight);
        // Each cell paints only inside itself, so a glow never spills into the next frame.
        cairo_rectangle(cr, 0, 0, entry.cellWidth, entry.cellHeight);
        cairo_clip(cr);
        entry.paint(cr, cell, entry.cellWidth, entry.cellHeight);
        cairo_restore(cr);
    }
    return canvas;
}

// The icon is laid out for 128 pixels (the window icon); other sizes draw the same layout scaled,
// so its frame and portrait keep their proportions.
int WriteIcon(int size, const std::string& path) {
    constexpr double kLayoutSize = 128.0;
    pictures::Canvas canvas(size, size);
    cairo_scale(canvas.cr(), size / kLayoutSize, size / kLayoutSize);
    pictures::PaintWindowIcon(canvas.cr(), kLayoutSize, kLayoutSize);
    pictures::StraightImage image(canvas.surface());
    image.BleedIntoTransparent();
    if (!image.WritePng(path)) {
        std::fprintf(stderr, "assetgen_pictures: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        const int size = std::atoi(argv[2]);
        if (size >= 16 && size <= 1024) return WriteIcon(size, argv[3]);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_pictures <data dir> <review dir> | --icon SIZE FILE\n");
        return 2;
    }
    const std::filesystem::path graphDir = std::filesystem::path(argv[1]) / "graph";
    const std::filesystem::path reviewDir = std::filesystem::path(argv[2]) / "pictures";
    std::error_code error;
    std::filesystem::create_directories(graphDir, error);
    std::filesystem::create_directories(reviewDir, error);

    std::vector<std::unique_ptr<pictures::Canvas>> painted;
    pictures::ContactSheet sheet;
    for (const pictures::PictureEntry& entry : pictures::Catalogue()) {
        painted.push_back(Paint(entry));
        pictures::StraightImage image(painted.back()->surface());
        image.BleedIntoTransparent();
        const std::filesystem::path path = graphDir / entry.file;
        if (!image.WritePng(path.string())) {
            std::fprintf(stderr, "assetgen_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
        sheet.Add(entry.file, painted.back()->surface(), entry.across, entry.down);
    }
    const std::filesystem::path sheetPath = reviewDir / "contact_sheet.png";
    if (!sheet.Write(sheetPath.string())) {
        std::fprintf(stderr, "assetgen_pictures: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}
