// A band-limited oscillator whose frequency may change every sample (for pitch sweeps).
#pragma once

enum class Wave { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
    float Next(double frequency); // one sample at kSampleRate, in [-1, 1]

private:
    Wave wave_;
    double phase_; // 0..1
};
