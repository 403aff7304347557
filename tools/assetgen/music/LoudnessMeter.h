// Integrated loudness in LUFS the broadcast way: K-weighting, 400 ms blocks overlapping by three
// quarters, an absolute gate at -70 LUFS and a relative gate 10 LU under the ungated mean.
#pragma once

#include <cstddef>

class LoudnessMeter {
public:
    // -70 or less for silence or anything shorter than one block.
    static double Integrated(const float* left, const float* right, size_t frames, int rate);
    // Largest absolute sample of either side, in dBFS (-200 for silence).
    static double PeakDb(const float* left, const float* right, size_t frames);
};
