// kit-testcard: opens the gl backend and shows the test card. With --screenshot FILE it saves
// one frame and exits; --frames N stops after N frames (the tone plays from the first);
// --fullscreen shows it on the desktop's full screen, letterboxed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SampleAssets.h"
#include "TestCard.h"
#include "kit.h"

namespace {

// Turns the command line into options, opens the kit and runs the frame loop until the frame
// limit, a close request or Escape. The sample files are written before the kit starts, since the
// window icon and the card both read them. Exit code 2 means bad arguments, 1 a failed start and 0
// a normal end.
struct Options {
    std::string screenshot;
    int frames = -1; // -1 = until closed
    bool fullScreen = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag given last without its value fails this test and falls through to the refusal
        // below.
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
            // atoi gives 0 for text that is not a number, so "--frames abc" is refused along with
            // zero and negatives.
            if (options.frames <= 0) return false;
        } else if (arg == "--fullscreen") {
            options.fullScreen = true;
        } else {
            return false;
        }
    }
    // A screenshot needs a last frame to be taken on, so an unlimited run is cut to three.
    if (!options.screenshot.empty() && options.frames < 0) options.frames = 3;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: kit-testcard [--screenshot FILE] [--frames N] [--fullscreen]\n");
        return 2;
    }
    testcard::SampleAssets assets;
    if (!assets.Ok()) {
        std::fprintf(stderr, "kit-testcard: could not write the sample pictures and sound\n");
        return 1;
    }
    kit::Config config;
    config.title = "Zentrova kit test card";
    config.clearColor = kit::MakeColor(10, 10, 10);
    config.windowed = !options.fullScreen;
    config.iconPath = assets.QuadImage();
    if (kit::Init(config) != 0) return 1;
    testcard::TestCard card;
    if (!card.Load(assets)) {
        std::fprintf(stderr, "kit-testcard: the card's pictures or fonts did not load\n");
        kit::End();
        return 1;
    }
    const kit::Vec3 sphere = card.SphereOnScreen();
    std::printf("sphere-screen %.2f %.2f %.4f\n", sphere.x, sphere.y, sphere.z);
    card.PlayTone();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (kit::ProcessMessages() != 0 || kit::KeyDown(kit::Key::Escape)) break;
        card.Draw();
        // Asked for after drawing and before the Flip of the last frame: with three frames, when
        // frame is 2.
        if (frame == options.frames - 1 && !options.screenshot.empty())
            kit::RequestScreenshot(options.screenshot);
        kit::Flip();
    }
    kit::End();
    return 0;
}
