// Plays a score through FluidSynth offline: no audio device, every event applied at its own sample.
#pragma once

#include "Score.h"
#include "StereoSound.h"

#include <string>

class FluidRenderer {
public:
    // Throws std::runtime_error if FluidSynth cannot start.
    explicit FluidRenderer(std::string soundFontPath);

    // The score from its first beat to `seconds`, from a freshly started synthesizer so each piece
    // sounds the same whatever was rendered before it. Throws std::runtime_error if FluidSynth fails.
    StereoSound Render(const Score& score, double seconds) const;

private:
    std::string soundFontPath_;
};
