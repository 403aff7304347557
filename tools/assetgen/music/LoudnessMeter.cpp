// K-weighted, gated loudness measurement.
#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Measures loudness by filtering both channels, summing their energy in 100 ms quarters and
// joining four neighbouring quarters into a 400 ms block. Integrated then averages the blocks
// twice: the first mean sets the threshold for the second. Averages are taken on energy, and
// ToLufs converts to decibels only for comparing and reporting. PeakDb is independent of this and
// looks at raw samples.
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr double kOffset = -0.691; // makes a 997 Hz full-scale sine read -3.01 LUFS per channel

// A second-order filter whose z1 and z2 carry history between samples, so a channel needs its own
// instance and samples must arrive in order. Coefficients are expected already divided by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, then a high pass), derived for any rate
// from their analogue prototypes so 44.1 kHz gets its own exact coefficients.
Biquad HeadShelf(int rate) {
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    // The first three coefficients add up to 0, so a constant offset is removed entirely.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Squares of the K-weighted signal summed per 100 ms quarter block.
std::vector<double> QuarterBlockEnergy(const float* samples, size_t frames, int rate) {
    Biquad shelf = HeadShelf(rate);
    Biquad highPass = HighPass(rate);
    const size_t quarter = static_cast<size_t>(rate / 10);
    // At 44100 Hz a quarter is 4410 frames; a last partial quarter is dropped.
    std::vector<double> energy(frames / quarter, 0.0);
    for (size_t i = 0; i < energy.size() * quarter; ++i) {
        const double y = highPass.Step(shelf.Step(samples[i]));
        energy[i / quarter] += y * y;
    }
    return energy;
}

double ToLufs(double meanSquare) {
    // Silence gets a fixed floor, since the logarithm of 0 is not finite.
    return meanSquare > 0 ? kOffset + 10.0 * std::log10(meanSquare) : -200.0;
}

} // namespace

double LoudnessMeter::Integrated(const float* left, const float* right, size_t frames, int rate) {
    const std::vector<double> leftEnergy = QuarterBlockEnergy(left, frames, rate);
    const std::vector<double> rightEnergy = QuarterBlockEnergy(right, frames, rate);
    const double blockFrames = 4.0 * static_cast<double>(rate / 10);
    std::vector<double> blocks;
    // Blocks advance by one quarter: one second has 10 quarters and gives 7 blocks. Fewer than
    // four quarters give none.
    for (size_t i = 0; i + 4 <= leftEnergy.size(); ++i) {
        double sum = 0;
        for (size_t j = i; j < i + 4; ++j)
            sum += leftEnergy[j] + rightEnergy[j];
        blocks.push_back(sum / blockFrames);
    }
    const auto gatedMean = [&blocks](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double block : blocks)
            if (ToLufs(block) > gate) {
                sum += block;
                ++count;
            }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGate);
    // A mean of 0 says that no block passed the absolute gate.
    if (ungated <= 0) return kAbsoluteGate;
    // An ungated -14 puts the gate at -24; an ungated -65 would give -75, so the absolute gate of
    // -70 holds instead.
    return ToLufs(gatedMean(std::max(kAbsoluteGate, ToLufs(ungated) + kRelativeGate)));
}

double LoudnessMeter::PeakDb(const float* left, const float* right, size_t frames) {
    float peak = 0;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}
