// How long the mixer takes to fill an audio callback's buffer: a busy battle's sounds all playing,
// and a music track decoded as it plays.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/Mixer.h"
#include "core/MixerLimiter.h"

namespace {

// One second of 44.1 kHz mono noise-like samples as a WAV file.
std::string WriteTestWav() {
    const auto path = (std::filesystem::temp_directory_path() / "zentrova-mixer-bench.wav").string();
    constexpr uint32_t kFrames = 44100;
    std::vector<uint8_t> bytes(44 + 2 * kFrames);
    size_t at = 0;
    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        std::memcpy(&bytes[at], t, 4);
        at += 4;
    };
    tag("RIFF");
    put(36 + 2 * kFrames, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(2 * kFrames, 4);
    for (uint32_t i = 0; i < kFrames; ++i)
        put((i * 2654435761u) >> 20, 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The game loads 17 effects and 5 tracks with three voices each; here every voice plays at once.
void BM_MixAllVoicesPlaying(benchmark::State& state) {
    kit::core::Mixer mixer;
    const std::string path = WriteTestWav();
    for (int i = 0; i < 22; ++i) {
        const int sound = mixer.Load(path, 3);
        mixer.SetVolume(sound, 178);
        mixer.SetPan(sound, i * 20 - 220);
        // A frame apart, as plays of one sound started together would share a voice.
        for (int v = 0; v < 3; ++v) {
            mixer.Play(sound, true, true);
            mixer.Advance(1);
        }
    }
    std::vector<int16_t> out(2 * static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        mixer.Mix(out.data(), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::remove(path.c_str());
}
BENCHMARK(BM_MixAllVoicesPlaying)->Arg(1024);

// One looping Ogg track decoded as it plays, the way the music runs; the loop wraps every 1.5 s.
void BM_MixStreamingTrack(benchmark::State& state) {
    kit::core::Mixer mixer;
    const auto path = std::filesystem::path(ZENTROVA_SOUND_SEEDS_DIR) / "sweep.ogg";
    const int sound = mixer.Load(path.string(), 1);
    if (sound < 0) {
        state.SkipWithError("no sweep.ogg");
        return;
    }
    mixer.Play(sound, true, true);
    std::vector<int16_t> out(2 * static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        mixer.Mix(out.data(), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixStreamingTrack)->Arg(1024);

// The limiter between the mix and the device, over a mix loud enough to keep it at work.
void BM_LimitLoudMix(benchmark::State& state) {
    kit::core::MixerLimiter limiter;
    std::vector<float> mix(2 * static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = static_cast<float>(static_cast<int32_t>((i * 2654435761u) >> 16) % 60000 - 30000) * 1.5f;
    std::vector<int16_t> out(mix.size());
    for (auto _ : state) {
        limiter.Process(mix.data(), out.data(), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LimitLoudMix)->Arg(1024);

} // namespace

BENCHMARK_MAIN();
