// The game's sound effects, each a recipe of oscillators, noise, curves and filters.
#pragma once

#include <string>
#include <vector>

#include "Waveform.h"

struct Effect {
    std::string name; // file name without ".wav"
    Waveform take;    // finished: faded and at its peak level
};

std::vector<Effect> MakeAllEffects();
