// A resonant two-pole filter whose cutoff may move every sample (sweeps without zipper noise).
#pragma once

class StateVariableFilter {
public:
    enum class Mode { LowPass, BandPass, HighPass };

    StateVariableFilter(Mode mode, double resonance) : mode_(mode), damping_(1.0 / resonance) {}
    float Process(float input, double cutoff);

private:
    Mode mode_;
    double damping_;
    double state1_ = 0, state2_ = 0;
};
