// A stereo recording in floating point, one vector per side, at the music's 44.1 kHz.
#pragma once

#include <cstddef>
#include <vector>

struct StereoSound {
    static constexpr int kRate = 44100;
    std::vector<float> left;
    std::vector<float> right;

    size_t Frames() const { return left.size(); }
    double Seconds() const { return static_cast<double>(left.size()) / kRate; }
};
