// The trapezoidal state-variable filter: stable under fast cutoff changes, unlike a direct-form biquad.
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Waveform.h"

// Each call turns one input sample into one output sample and leaves both integrator states ready
// for the next, so samples must arrive in order, with one filter per signal.
float StateVariableFilter::Process(float input, double cutoff) {
    // tan grows without bound towards half the sample rate, so the cutoff stops at 19845 Hz for
    // 44.1 kHz.
    const double clamped = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * clamped / kSampleRate);
    const double a1 = 1.0 / (1.0 + g * (g + damping_));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - state2_;
    const double band = a1 * state1_ + a2 * v3;
    const double low = state2_ + a2 * state1_ + a3 * v3;
    state1_ = 2.0 * band - state1_;
    state2_ = 2.0 * low - state2_;
    switch (mode_) {
    case Mode::LowPass:
        return static_cast<float>(low);
    case Mode::BandPass:
        return static_cast<float>(band);
    case Mode::HighPass:
        break;
    }
    return static_cast<float>(input - damping_ * band - low);
}
