// Runs the model viewer for each view and lays the screenshots out on one sheet with Cairo.
#include "ModelReview.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace models {

namespace {

// A viewer that cannot reach its display gives up at once; one that hangs is stopped here.
constexpr const char* kViewerTimeLimit = "timeout -k 2 20 ";
// Viewers run side by side: each spends much of its short life starting up and loading.
constexpr unsigned kViewersAtOnce = 4;
// No motion of that number: the viewer shows the rest pose.
constexpr const char* kRestPose = "--anim -1";

// Wraps text in single quotes for the shell. A quote inside has to close the string, add an
// escaped quote and open it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The cells whose picture was made.
std::vector<SheetCell> Made(const std::vector<SheetCell>& cells) {
    std::vector<SheetCell> made;
    for (const SheetCell& cell : cells)
        if (!cell.file.empty()) made.push_back(cell);
    return made;
}

// Only builds the path. The frames folder itself is created in Available, so that call comes
// before any rendering into a new folder.
std::filesystem::path FramePath(const std::filesystem::path& folder, const std::string& name) {
    return folder / "frames" / (name + ".png");
}

} // namespace

ModelReview::ModelReview(std::string viewer, std::filesystem::path folder)
    : viewer_(std::move(viewer)), folder_(std::move(folder)) {}

// A set DISPLAY does not prove that a display answers, so one real picture of the probe model
// decides. The cheap checks come first and spare a viewer start when they fail.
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
    // An old picture under this name would pass the existence test below even if the viewer drew
    // nothing this time.
    std::filesystem::remove(file);
    // The options go in unquoted so that the shell splits them into separate arguments; the paths
    // are quoted because they must each stay one argument.
    const std::string command = kViewerTimeLimit + Quoted(viewer_) + " " + Quoted(model) + " " + options +
                                " --screenshot " + Quoted(file.string()) + " >/dev/null 2>&1";
    // Running out of time also gives a non-zero status, so a stopped viewer counts as a failure
    // even if it left a file.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

RenderJob ModelReview::Job(const std::string& stem, const std::string& options) const {
    return {options, FramePath(folder_, stem)};
}

std::vector<SheetCell> ModelReview::RenderAll(const std::string& model,
                                              const std::vector<RenderJob>& jobs) const {
    // Chars rather than bools: vector<bool> packs neighbours into shared bytes, and the workers'
    // parallel writes would race.
    std::vector<char> made(jobs.size(), 0);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands each index to exactly one worker, and a worker ends once its
        // index is past the last job.
        for (size_t i = next++; i < jobs.size(); i = next++)
            made[i] = Render(model, jobs[i].options, jobs[i].file) ? 1 : 0;
    };
    std::vector<std::thread> viewers;
    // No more threads than jobs; an empty job list starts none and returns no cells.
    for (size_t i = 0; i < std::min<size_t>(kViewersAtOnce, jobs.size()); ++i)
        viewers.emplace_back(worker);
    for (std::thread& viewer : viewers)
        viewer.join();
    std::vector<SheetCell> cells;
    // The result keeps one cell per job in job order, whichever viewer finished first. A failed
    // job leaves an empty path, which Made filters out later.
    for (size_t i = 0; i < jobs.size(); ++i)
        cells.push_back({made[i] ? jobs[i].file : std::filesystem::path()});
    return cells;
}

void ModelReview::Turntable(const std::string& model, const std::string& name,
                            const std::string& camera) const {
    std::vector<RenderJob> jobs;
    for (int yaw : {0, 45, 90, 180})
        jobs.push_back(Job(name + "_yaw" + std::to_string(yaw), camera + " --yaw " + std::to_string(yaw)));
    // Failed views are dropped before layout, so the remaining ones close up to the left.
    Compose({Made(RenderAll(model, jobs))}, folder_ / (name + "_turntable.png"));
}

void ModelReview::FaceCloseUps(const std::string& model, const std::string& name,
                               const std::string& camera) const {
    std::vector<RenderJob> jobs;
    for (int yaw : {0, 45, 90})
        jobs.push_back(Job(name + "_face_yaw" + std::to_string(yaw),
                           camera + " " + kRestPose + " --yaw " + std::to_string(yaw)));
    Compose({Made(RenderAll(model, jobs))}, folder_ / (name + "_face.png"), 400, 300);
}

void ModelReview::MotionSheet(const std::string& model, const std::string& name, const std::string& camera,
                              const std::vector<MotionSummary>& motions) const {
    constexpr int kSteps = 4;
    std::vector<RenderJob> jobs;
    for (const MotionSummary& motion : motions) {
        for (int step = 0; step <= kSteps; ++step) {
            // Integer division spreads five pictures from the first frame to the last: 30 frames
            // give 0, 7, 15, 22 and 30.
            const int frame = motion.frames * step / kSteps;
            char stem[64];
            std::snprintf(stem, sizeof stem, "%s_motion%02d_%03d", name.c_str(), motion.number, frame);
            jobs.push_back(Job(stem, camera + " --anim " + std::to_string(motion.number) + " --time " +
                                         std::to_string(frame) + " --yaw 45"));
        }
    }
    const std::vector<SheetCell> cells = RenderAll(model, jobs);
    // One row per motion, whatever was rendered of it.
    std::vector<std::vector<SheetCell>> rows;
    // This slicing relies on RenderAll keeping failed cells: five per motion, so the third motion
    // starts at cell 10. Filtering before the split would shift pictures into the wrong rows.
    for (size_t i = 0; i < cells.size(); i += kSteps + 1)
        rows.push_back(Made({cells.begin() + static_cast<std::ptrdiff_t>(i),
                             cells.begin() + static_cast<std::ptrdiff_t>(i + kSteps + 1)}));
    Compose(rows, folder_ / (name + "_motions.png"));
}

void ModelReview::GameView(const std::string& model, const std::string& name,
                           const std::vector<MotionSummary>& motions) const {
    // Her part of the play screen, three times enlarged beside the whole screen.
    constexpr int kCropX = 300, kCropY = 140, kCropWidth = 200, kCropHeight = 150;
    constexpr size_t kPerRow = 6;
    std::vector<RenderJob> jobs;
    // One shot per motion, taken at its middle frame.
    for (const MotionSummary& motion : motions)
        jobs.push_back(Job(name + "_game" + std::to_string(motion.number),
                           "--game-view --anim " + std::to_string(motion.number) + " --time " +
                               std::to_string(motion.frames / 2)));
    std::vector<std::vector<SheetCell>> rows(1);
    for (const SheetCell& shot : Made(RenderAll(model, jobs))) {
        // The first row holds the whole screen and five crops, later rows six crops. Eight shots
        // thus fill the first row and put three in the second.
        if (rows.back().size() == kPerRow) rows.emplace_back();
        // True only for the first shot that was made, which supplies the whole screen as well as
        // its own crop.
        if (rows.front().empty()) rows.front().push_back(shot);
        rows.back().push_back({shot.file, kCropX, kCropY, kCropWidth, kCropHeight});
    }
    Compose(rows, folder_ / (name + "_game_view.png"));
}

void ModelReview::Compose(const std::vector<std::vector<SheetCell>>& rows, const std::filesystem::path& sheet,
                          int cellWidth, int cellHeight) const {
    // The longest row sets the sheet's width; shorter rows show the dark background at their right
    // end.
    size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    // Nothing was rendered, so no sheet is written and one from an earlier run stays as it is.
    if (columns == 0) return;
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns) * cellWidth,
                                   static_cast<int>(rows.size()) * cellHeight);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.04, 0.04, 0.04);
    cairo_paint(cr);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell& cell = rows[r][c];
            // On failure Cairo returns a surface in an error state, not null. The status test
            // below then leaves the cell dark, and destroying the surface is still valid.
            cairo_surface_t* shot = cairo_image_surface_create_from_png(cell.file.c_str());
            // A crop without a positive width and height means the whole picture.
            const bool whole = cell.cropWidth <= 0 || cell.cropHeight <= 0;
            const int w = whole ? cairo_image_surface_get_width(shot) : cell.cropWidth;
            const int h = whole ? cairo_image_surface_get_height(shot) : cell.cropHeight;
            if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0) {
                // Clip, offset and scale all add up in the context, so each cell must restore them
                // or the next one would be drawn in the wrong place and clipped away.
                cairo_save(cr);
                cairo_rectangle(cr, static_cast<double>(c) * cellWidth, static_cast<double>(r) * cellHeight,
                                cellWidth, cellHeight);
                // Without the clip, the parts of a screenshot outside its crop would spill over
                // the neighbouring cells.
                cairo_clip(cr);
                cairo_translate(cr, static_cast<double>(c) * cellWidth, static_cast<double>(r) * cellHeight);
                // Width and height scale separately, so a picture fills its cell even if the
                // proportions differ. A 200 by 150 crop in a 400 by 300 cell is doubled.
                cairo_scale(cr, static_cast<double>(cellWidth) / w, static_cast<double>(cellHeight) / h);
                // The offset is in screenshot pixels, since the scale is already set: a crop at
                // 300, 140 shifts the picture by -300, -140 and brings that pixel to the cell's
                // corner. This call also makes a new source pattern, so the filter has to be set
                // after it.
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
