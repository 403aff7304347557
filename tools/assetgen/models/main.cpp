// assetgen_models <data dir> <review dir>: builds Oru (model, face, motions) and the CEO from
// code, writes them where the game reads them, and renders review sheets when a display is there.
#include <cstdio>
#include <filesystem>
#include <string>

#include "CeoModel.h"
#include "ModelReview.h"
#include "OruModel.h"
#include "OruMotions.h"
#include "PmxExport.h"
#include "TexturePainter.h"
#include "core/PmxWriter.h"
#include "core/VmdWriter.h"

namespace {

constexpr const char* kToonFile = "toon.png";

bool WriteOru(const std::filesystem::path& folder, std::vector<models::MotionSummary>& summaries) {
    std::filesystem::create_directories(folder);
    models::ModelSheet oru = models::OruModel().Build();
    std::printf("Oru: %zu vertices, %zu triangles, %d bones\n", oru.mesh.vertices.size(),
                oru.mesh.triangles.size(), oru.skeleton.Count());
    if (!models::TexturePainter::PaintOruFace((folder / "face.png").string())) return false;
    if (!models::TexturePainter::PaintToonRamp((folder / kToonFile).string())) return false;
    std::vector<models::NumberedMotion> motions = models::OruMotions(oru.skeleton).Build();
    if (!kit::core::WritePmxFile((folder / "Oru.pmx").string(),
                                 models::PmxExport::Convert(std::move(oru), kToonFile)))
        return false;
    for (const models::NumberedMotion& m : motions) {
        char name[32];
        std::snprintf(name, sizeof name, "Oru%03d%s.vmd", m.number, m.looping ? "L" : "");
        if (!kit::core::WriteVmdFile((folder / name).string(), m.motion)) return false;
        summaries.push_back({m.number, static_cast<int>(m.motion.LastFrame())});
        std::printf("  motion %2d: %3u frames%s\n", m.number, m.motion.LastFrame(),
                    m.looping ? " (loop)" : "");
    }
    return true;
}

bool WriteCeo(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    models::ModelSheet ceo = models::CeoModel().Build();
    std::printf("CEO: %zu vertices, %zu triangles, %d bones\n", ceo.mesh.vertices.size(),
                ceo.mesh.triangles.size(), ceo.skeleton.Count());
    if (!models::TexturePainter::PaintToonRamp((folder / kToonFile).string())) return false;
    return kit::core::WritePmxFile((folder / "3D_President.pmx").string(),
                                   models::PmxExport::Convert(std::move(ceo), kToonFile));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_models <data dir> <review dir>\n");
        return 2;
    }
    std::filesystem::path data = argv[1];
    std::vector<models::MotionSummary> motions;
    if (!WriteOru(data / "Oru", motions) || !WriteCeo(data / "ceo")) {
        std::fprintf(stderr, "assetgen_models: could not write the models into %s\n", argv[1]);
        return 1;
    }
    models::ModelReview review(ZENTROVA_MODELVIEW, std::filesystem::path(argv[2]) / "models");
    const std::string oru = (data / "Oru" / "Oru.pmx").string(),
                      ceo = (data / "ceo" / "3D_President.pmx").string();
    if (review.Available(ceo)) {
        const std::string oruCamera = "--distance 46 --height 12";
        review.Turntable(oru, "oru", oruCamera);
        review.MotionSheet(oru, "oru", oruCamera, motions);
        review.GameView(oru, "oru", motions);
        review.Turntable(ceo, "ceo", "--distance 190 --height 45");
    }
    return 0;
}
