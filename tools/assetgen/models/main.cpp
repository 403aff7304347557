// assetgen_models <data dir> <review dir>: builds Oru (model, face, motions) and the CEO from
// code, writes them where the game reads them, and renders their review sheets: on the display
// when there is one, else on a virtual display of its own (xvfb-run).
// assetgen_models --review <data dir> <review dir>: only the review sheets, of models already made.
#include <cstdio>
#include <cstdlib>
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

// Writes the two models with their pictures and motions, then draws review sheets from the written
// files. WriteOru and WriteCeo each fill one folder and return false at the first failed write,
// which main turns into exit code 1. ReviewOnSomeDisplay either calls Review itself or starts this
// program again under xvfb-run with --review, which leads straight to Review. A review that can't
// be drawn only prints a message. This file name is used both for painting the ramp and for the
// export, so the two stay in step.
constexpr const char* kToonFile = "toon.png";

bool WriteOru(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    models::ModelSheet oru = models::OruModel().Build();
    std::printf("Oru: %zu vertices, %zu triangles, %d bones\n", oru.mesh.vertices.size(),
                oru.mesh.triangles.size(), oru.skeleton.Count());
    if (!models::TexturePainter::PaintOruFace((folder / "face.png").string())) return false;
    if (!models::TexturePainter::PaintToonRamp((folder / kToonFile).string())) return false;
    // Must come before the export below, which moves `oru` away; the motions need its skeleton.
    std::vector<models::NumberedMotion> motions = models::OruMotions(oru.skeleton).Build();
    if (!kit::core::WritePmxFile((folder / "Oru.pmx").string(),
                                 models::PmxExport::Convert(std::move(oru), kToonFile)))
        return false;
    for (const models::NumberedMotion& m : motions) {
        char name[32];
        // Looping motion 7 becomes Oru007L.vmd; without the loop it would be Oru007.vmd.
        std::snprintf(name, sizeof name, "Oru%03d%s.vmd", m.number, m.looping ? "L" : "");
        if (!kit::core::WriteVmdFile((folder / name).string(), m.motion)) return false;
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
    // This folder gets its own copy of the ramp, because the export is given only the bare file
    // name.
    if (!models::TexturePainter::PaintToonRamp((folder / kToonFile).string())) return false;
    return kit::core::WritePmxFile((folder / "3D_President.pmx").string(),
                                   models::PmxExport::Convert(std::move(ceo), kToonFile));
}

void Review(const std::filesystem::path& data, const std::filesystem::path& reviewDir) {
    std::vector<models::MotionSummary> motions;
    // Builds the motions again in memory to learn their numbers and last frames, so --review needs
    // nothing handed over from the run that wrote the files.
    for (const models::NumberedMotion& m : models::OruMotions(models::OruModel().Build().skeleton).Build())
        motions.push_back({m.number, static_cast<int>(m.motion.LastFrame())});
    models::ModelReview review(ZENTROVA_MODELVIEW, reviewDir / "models");
    const std::string oru = (data / "Oru" / "Oru.pmx").string(),
                      ceo = (data / "ceo" / "3D_President.pmx").string();
    // One model is enough to learn whether the viewer can draw. Returning normally here means that
    // --review still exits with 0.
    if (!review.Available(ceo)) {
        std::printf("assetgen_models: the model viewer cannot draw here; no model review sheets\n");
        return;
    }
    const std::string oruCamera = "--distance 46 --height 12";
    review.Turntable(oru, "oru", oruCamera);
    review.FaceCloseUps(oru, "oru", "--distance 12 --height 19.2");
    review.MotionSheet(oru, "oru", oruCamera, motions);
    review.GameView(oru, "oru", motions);
    review.Turntable(ceo, "ceo", "--distance 190 --height 45");
    review.FaceCloseUps(ceo, "ceo", "--distance 90 --height 60");
}

// A build without a display (CI, a terminal) draws the review on a virtual one.
void ReviewOnSomeDisplay(const char* self, const std::filesystem::path& data,
                         const std::filesystem::path& reviewDir) {
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    if (display && *display) return Review(data, reviewDir);
    std::error_code error;
    // The link names the running binary even if argv[0] is a bare name found through PATH. Where
    // it can't be read, `error` is set instead of an exception being thrown, and argv[0] is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // With -a, xvfb-run picks a free display number, so runs side by side don't collide. The
    // --review in the command sends the child directly to Review, so it can't come back here and
    // start another.
    const std::string command = "xvfb-run -a -s '-screen 0 1024x768x24' '" +
                                (error ? std::string(self) : program.string()) + "' --review '" +
                                data.string() + "' '" + reviewDir.string() + "'";
    if (std::system(command.c_str()) != 0)
        std::printf("assetgen_models: no display and no virtual one (xvfb-run); no model review sheets\n");
}

} // namespace

int main(int argc, char** argv) {
    // Tested before the count below, which accepts only the program name and two folders.
    if (argc == 4 && std::string(argv[1]) == "--review") {
        Review(argv[2], argv[3]);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_models [--review] <data dir> <review dir>\n");
        return 2;
    }
    std::filesystem::path data = argv[1];
    // Stops at the first failure: if Oru can't be written, the CEO isn't tried.
    if (!WriteOru(data / "Oru") || !WriteCeo(data / "ceo")) {
        std::fprintf(stderr, "assetgen_models: could not write the models into %s\n", argv[1]);
        return 1;
    }
    // Comes after both writes because the review opens the .pmx files in `data`. Its outcome
    // doesn't change the exit code.
    ReviewOnSomeDisplay(argv[0], data, argv[2]);
    return 0;
}
