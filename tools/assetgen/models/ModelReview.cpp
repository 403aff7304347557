// Runs the model viewer for each view and lays the screenshots out on one sheet with Cairo.
#include "ModelReview.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace models {

namespace {

constexpr int kCellWidth = 240, kCellHeight = 180;
// A viewer that cannot reach its display gives up at once; one that hangs is stopped here.
constexpr const char* kViewerTimeLimit = "timeout -k 2 20 ";

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::filesystem::path FramePath(const std::filesystem::path& folder, const std::string& name) {
    return folder / "frames" / (name + ".png");
}

} // namespace

ModelReview::ModelReview(std::string viewer, std::filesystem::path folder)
    : viewer_(std::move(viewer)), folder_(std::move(folder)) {}

bool ModelReview::Available(const std::string& probeModel) const {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !std::filesystem::exists(viewer_)) return false;
    std::filesystem::create_directories(folder_ / "frames");
    const std::filesystem::path probe = FramePath(folder_, "probe");
    const bool drawn = Render(probeModel, "", probe);
    std::filesystem::remove(probe);
    return drawn;
}

bool ModelReview::Render(const std::string& model, const std::string& options,
                         const std::filesystem::path& file) const {
    std::filesystem::remove(file);
    const std::string command = kViewerTimeLimit + Quoted(viewer_) + " " + Quoted(model) + " " + options +
                                " --screenshot " + Quoted(file.string()) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

void ModelReview::Turntable(const std::string& model, const std::string& name,
                            const std::string& camera) const {
    std::vector<SheetCell> views;
    for (int yaw : {0, 45, 90, 180}) {
        const std::filesystem::path file = FramePath(folder_, name + "_yaw" + std::to_string(yaw));
        if (Render(model, camera + " --yaw " + std::to_string(yaw), file)) views.push_back({file});
    }
    Compose({views}, folder_ / (name + "_turntable.png"));
}

void ModelReview::MotionSheet(const std::string& model, const std::string& name, const std::string& camera,
                              const std::vector<MotionSummary>& motions) const {
    std::vector<std::vector<SheetCell>> rows;
    for (const MotionSummary& motion : motions) {
        std::vector<SheetCell> row;
        for (int step = 0; step <= 4; ++step) {
            const int frame = motion.frames * step / 4;
            char stem[64];
            std::snprintf(stem, sizeof stem, "%s_motion%02d_%03d", name.c_str(), motion.number, frame);
            const std::filesystem::path file = FramePath(folder_, stem);
            const std::string options = camera + " --anim " + std::to_string(motion.number) + " --time " +
                                        std::to_string(frame) + " --yaw 45";
            if (Render(model, options, file)) row.push_back({file});
        }
        rows.push_back(row);
    }
    Compose(rows, folder_ / (name + "_motions.png"));
}

void ModelReview::GameView(const std::string& model, const std::string& name,
                           const std::vector<MotionSummary>& motions) const {
    // Her part of the play screen, three times enlarged beside the whole screen.
    constexpr int kCropX = 300, kCropY = 140, kCropWidth = 200, kCropHeight = 150;
    constexpr size_t kPerRow = 6;
    std::vector<std::vector<SheetCell>> rows(1);
    for (const MotionSummary& motion : motions) {
        const std::filesystem::path file = FramePath(folder_, name + "_game" + std::to_string(motion.number));
        const std::string options = "--game-view --anim " + std::to_string(motion.number) + " --time " +
                                    std::to_string(motion.frames / 2);
        if (!Render(model, options, file)) continue;
        if (rows.back().size() == kPerRow) rows.emplace_back();
        if (rows.front().empty()) rows.front().push_back({file});
        rows.back().push_back({file, kCropX, kCropY, kCropWidth, kCropHeight});
    }
    Compose(rows, folder_ / (name + "_game_view.png"));
}

void ModelReview::Compose(const std::vector<std::vector<SheetCell>>& rows,
                          const std::filesystem::path& sheet) const {
    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    if (columns == 0) return;
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns) * kCellWidth,
                                   static_cast<int>(rows.size()) * kCellHeight);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.04, 0.04, 0.04);
    cairo_paint(cr);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell& cell = rows[r][c];
            cairo_surface_t* shot = cairo_image_surface_create_from_png(cell.file.c_str());
            const bool whole = cell.cropWidth <= 0 || cell.cropHeight <= 0;
            const int w = whole ? cairo_image_surface_get_width(shot) : cell.cropWidth;
            const int h = whole ? cairo_image_surface_get_height(shot) : cell.cropHeight;
            if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0) {
                cairo_save(cr);
                cairo_rectangle(cr, static_cast<double>(c) * kCellWidth, static_cast<double>(r) * kCellHeight,
                                kCellWidth, kCellHeight);
                cairo_clip(cr);
                cairo_translate(cr, static_cast<double>(c) * kCellWidth,
                                static_cast<double>(r) * kCellHeight);
                cairo_scale(cr, static_cast<double>(kCellWidth) / w, static_cast<double>(kCellHeight) / h);
                cairo_set_source_surface(cr, shot, whole ? 0 : -cell.cropX, whole ? 0 : -cell.cropY);
                // Close-ups keep their pixels square and sharp, as the game's screen shows them.
                if (!whole) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            cairo_surface_destroy(shot);
        }
    }
    cairo_surface_write_to_png(out, sheet.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(out);
}

} // namespace models
