// Runs the model viewer for each view and lays the screenshots out on one sheet with Cairo.
#include "ModelReview.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

namespace models {

namespace {

constexpr int kCellWidth = 240, kCellHeight = 180;

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

ModelReview::ModelReview(std::string viewer, std::filesystem::path folder)
    : viewer_(std::move(viewer)), folder_(std::move(folder)) {}

bool ModelReview::Available() const {
    const char* display = std::getenv("DISPLAY");
    return display && *display && std::filesystem::exists(viewer_);
}

bool ModelReview::Render(const std::string& model, const std::string& options,
                         const std::filesystem::path& file) const {
    std::string command = Quoted(viewer_) + " " + Quoted(model) + " " + options + " --screenshot " +
                          Quoted(file.string()) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

void ModelReview::Turntable(const std::string& model, const std::string& name) const {
    std::filesystem::create_directories(folder_ / "frames");
    std::vector<std::filesystem::path> views;
    for (int yaw : {0, 45, 90, 180}) {
        std::filesystem::path file = folder_ / "frames" / (name + "_yaw" + std::to_string(yaw) + ".png");
        if (Render(model, "--yaw " + std::to_string(yaw), file)) views.push_back(file);
    }
    Compose({views}, folder_ / (name + "_turntable.png"));
}

void ModelReview::MotionSheet(const std::string& model, const std::string& name,
                              const std::vector<MotionSummary>& motions) const {
    std::filesystem::create_directories(folder_ / "frames");
    std::vector<std::vector<std::filesystem::path>> rows;
    for (const MotionSummary& motion : motions) {
        std::vector<std::filesystem::path> row;
        for (int step = 0; step <= 4; ++step) {
            int frame = motion.frames * step / 4;
            char file[64];
            std::snprintf(file, sizeof file, "%s_motion%02d_%03d.png", name.c_str(), motion.number, frame);
            std::filesystem::path path = folder_ / "frames" / file;
            std::string options =
                "--anim " + std::to_string(motion.number) + " --time " + std::to_string(frame) + " --yaw 45";
            if (Render(model, options, path)) row.push_back(path);
        }
        rows.push_back(row);
    }
    Compose(rows, folder_ / (name + "_motions.png"));
}

void ModelReview::Compose(const std::vector<std::vector<std::filesystem::path>>& rows,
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
            cairo_surface_t* shot = cairo_image_surface_create_from_png(rows[r][c].c_str());
            int w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
            if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0) {
                cairo_save(cr);
                cairo_translate(cr, static_cast<double>(c) * kCellWidth,
                                static_cast<double>(r) * kCellHeight);
                cairo_scale(cr, static_cast<double>(kCellWidth) / w, static_cast<double>(kCellHeight) / h);
                cairo_set_source_surface(cr, shot, 0, 0);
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
