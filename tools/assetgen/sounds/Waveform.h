// A mono take, at the effects' 44.1 kHz unless asked otherwise: rendered sample by sample, layered,
// finished (fades, peak level) and written as a 16-bit WAV file.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

class Waveform {
public:
    // Calls `sample(t)` for every sample time t in seconds, `rate` samples a second.
    static Waveform Render(double seconds, const std::function<float(double)>& sample,
                           int rate = kSampleRate);

    size_t Size() const { return samples_.size(); }
    const std::vector<float>& Samples() const { return samples_; }
    float Peak() const;
    // Adds `other`, a take at the same rate, scaled by `gain`, starting `atSeconds` in; grows to fit.
    void Add(const Waveform& other, double atSeconds, float gain);
    // Removes any offset, fades in and out so nothing clicks, and scales to `peakDb` dBFS.
    void Finish(double peakDb, double fadeInSeconds, double fadeOutSeconds);
    bool WriteWav(const std::string& path) const;

private:
    std::vector<float> samples_;
    int rate_ = kSampleRate;
};
