// Saw and square take a polynomial band-limited step at each edge, so sweeps up high stay free of
// the aliasing whistle that makes a rapid-fire shot tiring; a triangle's overtones fall fast enough
// to need none.
#include "Oscillator.h"

#include <cmath>
#include <numbers>

#include "Waveform.h"

namespace {

// The correction near a discontinuity of a unit step at phase 0, for a phase step of `dt`.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Square(double phase, double dt) {
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    return naive + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
}

} // namespace

float Oscillator::Next(double frequency) {
    const double dt = std::fabs(frequency) / kSampleRate;
    double value = 0;
    switch (wave_) {
    case Wave::Sine:
        value = std::sin(2.0 * std::numbers::pi * phase_);
        break;
    case Wave::Saw:
        value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
        break;
    case Wave::Square:
        value = Square(phase_, dt);
        break;
    case Wave::Triangle:
        value = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
        break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}
