// Review sheets for people: turntables, face close-ups, motion contact sheets and the game's own
// view, rendered by the model viewer. Quietly does nothing when there is no display or the viewer
// cannot draw.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace models {

struct MotionSummary {
    int number = 0;
    int frames = 0;
};

// One picture on a sheet: a viewer screenshot, or the part of it inside a rectangle.
struct SheetCell {
    std::filesystem::path file;
    int cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0; // zero width: the whole picture
};

// One picture for the viewer to render: its options and the file it goes to.
struct RenderJob {
    std::string options;
    std::filesystem::path file;
};

class ModelReview {
public:
    ModelReview(std::string viewer, std::filesystem::path folder);
    // A display is named, the viewer is there and it draws `probeModel` within the time limit.
    bool Available(const std::string& probeModel) const;
    // Front, three-quarter, side and back views side by side; `camera` frames the model.
    void Turntable(const std::string& model, const std::string& name, const std::string& camera) const;
    // Front, three-quarter and side views of the face in the rest pose, close up; `camera` frames it.
    void FaceCloseUps(const std::string& model, const std::string& name, const std::string& camera) const;
    // One row per motion, several moments of it across.
    void MotionSheet(const std::string& model, const std::string& name, const std::string& camera,
                     const std::vector<MotionSummary>& motions) const;
    // The whole play screen with her at her size, then close-ups of some motions as the game shows them.
    void GameView(const std::string& model, const std::string& name,
                  const std::vector<MotionSummary>& motions) const;

private:
    std::string viewer_;
    std::filesystem::path folder_;

    bool Render(const std::string& model, const std::string& options,
                const std::filesystem::path& file) const;
    // Renders every job, several at once: one cell per job, with no file where it failed.
    std::vector<SheetCell> RenderAll(const std::string& model, const std::vector<RenderJob>& jobs) const;
    RenderJob Job(const std::string& stem, const std::string& options) const;
    void Compose(const std::vector<std::vector<SheetCell>>& rows, const std::filesystem::path& sheet,
                 int cellWidth = 240, int cellHeight = 180) const;
};

} // namespace models
