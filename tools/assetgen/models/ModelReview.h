// Review sheets for people: turntables and motion contact sheets rendered by the model viewer.
// Quietly does nothing when there is no display or no viewer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace models {

struct MotionSummary {
    int number = 0;
    int frames = 0;
};

class ModelReview {
public:
    ModelReview(std::string viewer, std::filesystem::path folder);
    bool Available() const;
    // Front, three-quarter, side and back views side by side.
    void Turntable(const std::string& model, const std::string& name) const;
    // One row per motion, several moments of it across.
    void MotionSheet(const std::string& model, const std::string& name,
                     const std::vector<MotionSummary>& motions) const;

private:
    std::string viewer_;
    std::filesystem::path folder_;

    bool Render(const std::string& model, const std::string& options,
                const std::filesystem::path& file) const;
    void Compose(const std::vector<std::vector<std::filesystem::path>>& rows,
                 const std::filesystem::path& sheet) const;
};

} // namespace models
