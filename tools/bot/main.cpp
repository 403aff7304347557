// zentrova-bot: writes a plausible random replay from a seed, for soak and fuzz runs. It holds and
// releases keys for random spans, fires often, locks on sometimes, pauses rarely, and never quits:
// every fresh press of Z comes with Up held, so a menu's cursor sits on its first item (START,
// PLAY) when Z chooses.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/ReplayRecorder.h"
#include "kit.h"

namespace {

uint32_t Bit(kit::Key key) {
    return 1u << static_cast<int>(key);
}

struct HeldKey {
    kit::Key key;
    double pressPerFrame; // chance that an idle key goes down on a frame
    int minHold, maxHold; // frames it stays down
};

// Fire keeps coming back; movement wanders; lock-on and companions come and go; pause is rare and
// short. Escape is never pressed: a soak run ends by its frame count.
const HeldKey kKeys[] = {
    {kit::Key::Z, 0.08, 3, 90},    {kit::Key::X, 0.004, 30, 240},  {kit::Key::C, 0.003, 60, 400},
    {kit::Key::Left, 0.02, 5, 60}, {kit::Key::Right, 0.02, 5, 60}, {kit::Key::Up, 0.02, 5, 60},
    {kit::Key::Down, 0.02, 5, 60}, {kit::Key::A, 0.004, 5, 40},    {kit::Key::B, 0.004, 5, 40},
    {kit::Key::P, 0.0003, 2, 6},   {kit::Key::F5, 0.0005, 2, 6},
};

int Usage() {
    std::fprintf(stderr, "usage: zentrova-bot --seed N --frames N [--out FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long seed = 1, frames = 0;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        if (arg == "--seed")
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--frames")
            frames = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--out")
            out = argv[++i];
        else
            return Usage();
    }
    if (frames == 0) return Usage();

    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    CReplayRecorder recorder(0.0168f);
    int holdLeft[std::size(kKeys)] = {};
    bool zHeld = false;
    for (unsigned long frame = 0; frame < frames; ++frame) {
        uint32_t keys = 0;
        for (size_t k = 0; k < std::size(kKeys); ++k) {
            const HeldKey& held = kKeys[k];
            if (holdLeft[k] == 0 && chance(random) < held.pressPerFrame)
                holdLeft[k] = std::uniform_int_distribution<int>(held.minHold, held.maxHold)(random);
            if (holdLeft[k] > 0) {
                keys |= Bit(held.key);
                --holdLeft[k];
            }
        }
        const bool zNow = (keys & Bit(kit::Key::Z)) != 0;
        if (zNow && !zHeld) keys = (keys | Bit(kit::Key::Up)) & ~Bit(kit::Key::Down);
        zHeld = zNow;
        recorder.Frame(static_cast<int>(frame), keys);
    }
    if (out.empty()) {
        std::fwrite(recorder.Text().data(), 1, recorder.Text().size(), stdout);
        return 0;
    }
    if (!recorder.Save(out)) {
        std::fprintf(stderr, "zentrova-bot: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
