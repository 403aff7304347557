// Mono takes: rendering, layering, finishing and WAV output.
#include "Waveform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

// Takes are built by rendering layers and adding them together, then finished and written out.
// Finish rewrites the samples in place and sets the level last, so a layer added afterwards could
// shift the peak. Seconds become sample counts through the take's own rate, fractions dropped.
Waveform Waveform::Render(double seconds, const std::function<float(double)>& sample, int rate) {
    Waveform take;
    take.rate_ = rate;
    take.samples_.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < take.samples_.size(); ++i)
        take.samples_[i] = sample(static_cast<double>(i) / rate);
    return take;
}

float Waveform::Peak() const {
    float peak = 0;
    for (float s : samples_)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Waveform::Add(const Waveform& other, double atSeconds, float gain) {
    const auto start = static_cast<size_t>(atSeconds * rate_);
    // A 50-sample layer starting at sample 80 of a 100-sample take grows it to 130; a start past
    // the end leaves silence between.
    samples_.resize(std::max(samples_.size(), start + other.samples_.size()), 0.0f);
    for (size_t i = 0; i < other.samples_.size(); ++i)
        samples_[start + i] += gain * other.samples_[i];
}

void Waveform::Finish(double peakDb, double fadeInSeconds, double fadeOutSeconds) {
    // A gentle 15 Hz high-pass takes out any offset the layers leave, which would click at the ends.
    const double coefficient = std::exp(-2.0 * std::numbers::pi * 15.0 / rate_);
    double lastIn = 0, lastOut = 0;
    for (float& s : samples_) {
        // Only changes in the input pass: a constant level adds nothing, and what is left decays
        // by the coefficient each sample.
        lastOut = coefficient * (lastOut + s - lastIn);
        lastIn = s;
        s = static_cast<float>(lastOut);
    }
    // Raised-cosine fades at both ends.
    const auto fadeIn = std::min(samples_.size(), static_cast<size_t>(fadeInSeconds * rate_) + 1);
    const auto fadeOut = std::min(samples_.size(), static_cast<size_t>(fadeOutSeconds * rate_) + 1);
    // The extra sample in each length keeps the divisor at 1 or more when a fade lasts zero
    // seconds.
    for (size_t i = 0; i < fadeIn; ++i)
        samples_[i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeIn));
    for (size_t i = 0; i < fadeOut; ++i)
        samples_[samples_.size() - 1 - i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeOut));
    // Measured after the high-pass and the fades, since both change the level.
    const float peak = Peak();
    // A silent or empty take has no peak to divide by.
    if (peak <= 0) return;
    const auto scale = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : samples_)
        s *= scale;
}

bool Waveform::WriteWav(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.put(static_cast<char>(value >> (8 * i)));
    };
    const auto dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    file.write("RIFF", 4);
    // The size counts what follows this field: 36 header bytes plus the data, so 160 samples give
    // 356.
    put(36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2); // integer PCM
    put(1, 2); // mono
    put(static_cast<uint32_t>(rate_), 4);
    put(static_cast<uint32_t>(rate_) * 2, 4);
    put(2, 2);
    put(16, 2);
    file.write("data", 4);
    put(dataBytes, 4);
    for (float s : samples_) {
        // Clamping first keeps a sample beyond full scale from wrapping round; 1.0 becomes 32767
        // and -1.0 becomes -32767.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF, 2);
    }
    return static_cast<bool>(file);
}
