// The model viewer: a PMX model on a dark stage, the camera circling it, one of its numbered
// motions playing. With --screenshot it renders one frame, saves it and exits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/PmxReader.h"
#include "kit.h"

namespace {

struct Options {
    std::string model;
    int motion = 0;
    float time = -1; // < 0: play in real time
    std::string screenshot;
    float yawDegrees = 0;
    bool headless = false;
    bool gameView = false;
    float distance = 0; // 0: framed from the model's size
    float height = 0;
    bool heightGiven = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: zentrova-modelview MODEL [--anim N] [--time T] [--screenshot FILE] [--yaw DEG] "
                 "[--distance D] [--height H] [--game-view] [--headless]\n");
}

bool ParseNumber(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        float number = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--game-view") {
            options.gameView = true;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (hasValue && ParseNumber(argv[i + 1], number) &&
                   (arg == "--anim" || arg == "--time" || arg == "--yaw" || arg == "--distance" ||
                    arg == "--height")) {
            ++i;
            if (arg == "--anim") options.motion = static_cast<int>(number);
            if (arg == "--time") options.time = number;
            if (arg == "--yaw") options.yawDegrees = number;
            if (arg == "--distance") options.distance = number;
            if (arg == "--height") {
                options.height = number;
                options.heightGiven = true;
            }
        } else if (arg[0] != '-' && options.model.empty()) {
            options.model = arg;
        } else {
            return false;
        }
    }
    return !options.model.empty();
}

// Unless told otherwise, the camera looks at the middle of the model's rest pose from far enough
// away that the whole of it fits the view.
void FrameModel(Options& options, float fovRadians) {
    kit::core::PmxModel file;
    if (!kit::core::ReadPmxFile(options.model, file) || file.vertices.empty()) return;
    kit::core::PmxVec3 low = file.vertices[0].position, high = low;
    for (const kit::core::PmxVertex& vertex : file.vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], vertex.position[axis]);
            high[axis] = std::max(high[axis], vertex.position[axis]);
        }
    }
    const float radius = 0.5f * std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]}) * 1.6f;
    if (!options.heightGiven) options.height = 0.5f * (low[1] + high[1]);
    if (options.distance <= 0) options.distance = radius / std::tan(0.5f * fovRadians);
}

// The camera circles the model's middle at the chosen distance; yaw 0 looks at its front (MMD
// models face -z, toward a viewer standing on -z).
void PlaceCamera(const Options& options, float yawRadians) {
    const kit::Vec3 target{0, options.height, 0};
    const kit::Vec3 eye{-std::sin(yawRadians) * options.distance, options.height + options.distance * 0.15f,
                        -std::cos(yawRadians) * options.distance};
    kit::SetCamera(eye, target, {0, 1, 0});
}

// The heroine as the game shows her: the play camera, her flying pose and the middle of her play
// box, where she stands about 120 px tall.
void PlaceAsInGame(int model) {
    constexpr float kDegrees = 3.1415927f / 180;
    kit::SetCamera({400, 300, 0}, {400, 300, 10000}, {0, 1, 0});
    kit::SetPerspective(14 * kDegrees);
    kit::SetNearFar(10, 20000);
    kit::SetModelPosition(model, {400, 300, 400});
    kit::SetModelRotation(model, {-20 * kDegrees, -60 * kDegrees, 20 * kDegrees});
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    kit::Config config;
    config.title = "Zentrova model viewer";
    config.backend = options.headless ? kit::BackendKind::Headless : kit::BackendKind::Gl;
    config.clearColor = kit::MakeColor(10, 10, 10);
    if (kit::Init(config) != 0) return 1;
    const int model = kit::LoadModel(options.model);
    if (model < 0) {
        std::fprintf(stderr, "zentrova-modelview: cannot load %s\n", options.model.c_str());
        kit::End();
        return 1;
    }
    const int attach = kit::AttachAnim(model, options.motion);
    if (attach < 0)
        std::fprintf(stderr, "zentrova-modelview: no motion %d; showing the rest pose\n", options.motion);
    const float total = kit::AnimTotalTime(model, attach);
    std::printf("model %s: motion %d, %g frames\n", options.model.c_str(), options.motion, total);
    constexpr float kFov = 0.5f;
    FrameModel(options, kFov);
    kit::SetPerspective(kFov);
    kit::SetNearFar(std::max(0.1f, options.distance * 0.02f), options.distance * 50 + 100);
    if (options.gameView) PlaceAsInGame(model);
    if (!options.screenshot.empty() && kit::RequestScreenshot(options.screenshot) != 0)
        std::fprintf(stderr, "zentrova-modelview: this backend takes no screenshots\n");
    // A picture for a file is drawn whether or not the window has the focus, so several viewers
    // can render side by side on one display.
    if (!options.screenshot.empty()) kit::SetKeepRunningInactive(true);

    const int64_t start = kit::NowMicros();
    const float yaw = options.yawDegrees * 3.1415927f / 180;
    while (kit::ProcessMessages() == 0 && !kit::KeyDown(kit::Key::Escape)) {
        const float seconds = static_cast<float>(kit::NowMicros() - start) * 1e-6f;
        float time = options.time >= 0 ? options.time : seconds * 30;
        if (total > 0 && options.time < 0) time = std::fmod(time, total);
        kit::SetAnimTime(model, attach, time);
        // A still picture keeps the chosen angle; a live view turns slowly.
        if (!options.gameView) PlaceCamera(options, options.screenshot.empty() ? yaw + seconds * 0.4f : yaw);
        kit::ClearScreen();
        kit::EnableZBuffer(true);
        kit::EnableZWrite(true);
        kit::DrawModel(model);
        kit::Flip();
        if (!options.screenshot.empty()) break;
    }
    kit::DeleteModel(model);
    kit::End();
    return 0;
}
