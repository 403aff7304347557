// Writes the short sound files that the decoder and mixer tests, the mixer benchmark and the sound
// fuzz target start from, with the asset generator's own writers:
//   tiny.wav   a 440 Hz tone, 8 kHz mono, 0.02 s (160 samples)
//   tiny.ogg   a 440 Hz tone, 8 kHz mono, 0.1 s (800 frames, on a single audio page)
//   sweep.ogg  a rising sweep left and a 330 Hz square wave right, 44.1 kHz stereo, 1.5 s
//              (66150 frames on several audio pages, so that a seek lands mid-file)
// Usage: sound_seeds <dir>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "OggEncoder.h"
#include "Waveform.h"

namespace {

float Tone(double frequency, double amplitude, double t) {
    return static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * t));
}

// A hard-edged square: its many harmonics take the encoder more bits than a sine, so the sweep
// file spreads over several pages.
float Square(double frequency, double amplitude, double t) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * t) >= 0 ? amplitude : -amplitude);
}

// From 200 Hz to 3 kHz over `seconds`, the pitch rising by the same interval every moment.
float Sweep(double seconds, double t) {
    constexpr double kFrom = 200, kTo = 3000, kAmplitude = 0.5;
    const double growth = std::log(kTo / kFrom);
    const double phase = kFrom * seconds / growth * (std::exp(growth * t / seconds) - 1.0);
    return static_cast<float>(kAmplitude * std::sin(2.0 * std::numbers::pi * phase));
}

float A440(double t) {
    return Tone(440, 0.75, t);
}

bool WriteTinyWav(const std::filesystem::path& path) {
    return Waveform::Render(0.02, A440, 8000).WriteWav(path.string());
}

// At the lowest quality, the smallest file.
bool WriteTinyOgg(const std::filesystem::path& path) {
    const Waveform tone = Waveform::Render(0.1, A440, 8000);
    return OggEncoder::Write(path.string(), {tone.Samples()}, 8000, -0.1f, "tiny");
}

// Quality 0 at 44.1 kHz stereo sets the codebooks that SoundDecoderTest damages a few bytes of;
// another quality or format would move them.
bool WriteSweepOgg(const std::filesystem::path& path) {
    constexpr double kSeconds = 1.5;
    const Waveform left = Waveform::Render(
        kSeconds, [](double t) { return Sweep(kSeconds, t); }, 44100);
    const Waveform right = Waveform::Render(
        kSeconds, [](double t) { return Square(330, 0.5, t); }, 44100);
    return OggEncoder::Write(path.string(), {left.Samples(), right.Samples()}, 44100, 0.0f, "sweep");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_seeds <dir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const struct {
        const char* name;
        bool (*write)(const std::filesystem::path&);
    } files[] = {{"tiny.wav", WriteTinyWav}, {"tiny.ogg", WriteTinyOgg}, {"sweep.ogg", WriteSweepOgg}};
    for (const auto& file : files) {
        if (!file.write(dir / file.name)) {
            std::fprintf(stderr, "sound_seeds: cannot write %s\n", (dir / file.name).c_str());
            return 1;
        }
    }
    return 0;
}
