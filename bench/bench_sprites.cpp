// How much 2D and sphere drawing the gl backend fits into one 16.7 ms frame: blended 16x16
// sprites, full-screen blended layers and lit spheres, drawn and finished on the GPU (no flip,
// so the display's pacing stays out of the numbers). Needs a display: run under xvfb-run.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/ImageTable.h"
#include "kit.h"

namespace {

constexpr double kFrameSeconds = 0.0167;

struct Images {
    int sprite = -1;
    int otherSprite = -1; // the same size, another picture
    int layer = -1;
};
Images g_images;

int WriteAndLoad(const std::string& path, int w, int h, uint8_t blue = 200) {
    kit::core::Texture image;
    image.w = w;
    image.h = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const size_t pixel = i / 4;
        image.rgba[i] = static_cast<uint8_t>(pixel * 7);
        image.rgba[i + 1] = static_cast<uint8_t>(pixel * 3);
        image.rgba[i + 2] = blue;
        image.rgba[i + 3] = static_cast<uint8_t>(128 + pixel % 128);
    }
    if (!kit::core::WritePngFile(path, image)) return -1;
    return kit::LoadImage(path);
}

// Pushes everything batched to GL and waits until it is drawn.
void FinishDrawing() {
    kit::SetDrawTarget(kit::kBackBuffer);
    glFinish();
}

// How many of the draws fit into one 16.7 ms frame at the measured pace.
void PerFrameCounter(benchmark::State& state, std::chrono::steady_clock::time_point start,
                     int drawsPerIteration, const char* name) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perIteration =
        seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[name] = drawsPerIteration * kFrameSeconds / perIteration;
}

// `count` blended sprites a frame, every other one of the second picture.
void DrawBlendedSprites(benchmark::State& state, int first, int second) {
    const int count = static_cast<int>(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        kit::ClearScreen();
        kit::SetBlend(kit::BlendMode::Alpha, 160);
        for (int i = 0; i < count; ++i)
            kit::DrawImage((i * 37) % 784, (i * 53) % 584, i % 2 == 0 ? first : second, true);
        kit::SetBlend(kit::BlendMode::None, 0);
        FinishDrawing();
    }
    PerFrameCounter(state, start, count, "sprites_per_frame");
}

void BM_BlendedSprites(benchmark::State& state) {
    DrawBlendedSprites(state, g_images.sprite, g_images.sprite);
}
BENCHMARK(BM_BlendedSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bullets of two kinds drawn in turn: every sprite is a draw call of its own, which is what the
// final boss's mixed bullets cost against one kind (BM_BlendedSprites/1000).
void BM_SpritesOfTwoPicturesInTurn(benchmark::State& state) {
    DrawBlendedSprites(state, g_images.sprite, g_images.otherSprite);
}
BENCHMARK(BM_SpritesOfTwoPicturesInTurn)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullScreenLayers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        kit::ClearScreen();
        kit::SetBlend(kit::BlendMode::Alpha, 128);
        for (int i = 0; i < count; ++i)
            kit::DrawImage(0, 0, g_images.layer, true);
        kit::SetBlend(kit::BlendMode::None, 0);
        FinishDrawing();
    }
    PerFrameCounter(state, start, count, "layers_per_frame");
}
BENCHMARK(BM_FullScreenLayers)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LitSpheres(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    kit::SetCamera({400, 300, 0}, {400, 300, 1000}, {0, 1, 0});
    kit::SetPerspective(14.0f * 3.14159265f / 180.0f);
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        kit::ClearScreen();
        for (int i = 0; i < count; ++i) {
            const kit::Vec3 centre{340.0f + static_cast<float>(i % 10) * 14,
                                   250.0f + static_cast<float>(i / 10) * 10, 410};
            // The enemies' own 32 divisions.
            kit::DrawSphere3D(centre, 4, 32, kit::MakeColor(0, 200, 0), kit::MakeColor(255, 255, 255), true);
        }
        FinishDrawing();
    }
    kit::EnableZBuffer(false);
    kit::EnableZWrite(false);
    PerFrameCounter(state, start, count, "spheres_per_frame");
}
BENCHMARK(BM_LitSpheres)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kit::Config config;
    config.title = "bench_sprites";
    if (kit::Init(config) != 0) return 1;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string spritePath = (folder / "bench_sprites_16.png").string();
    const std::string otherSpritePath = (folder / "bench_sprites_16_other.png").string();
    const std::string layerPath = (folder / "bench_sprites_800.png").string();
    g_images.sprite = WriteAndLoad(spritePath, 16, 16);
    g_images.otherSprite = WriteAndLoad(otherSpritePath, 16, 16, 60);
    g_images.layer = WriteAndLoad(layerPath, 800, 600);
    // The window's pictures are read from their files again whenever they go back to the GPU, so
    // the files stay until the end.
    const auto removeImages = [&] {
        std::filesystem::remove(spritePath);
        std::filesystem::remove(otherSpritePath);
        std::filesystem::remove(layerPath);
    };
    if (g_images.sprite < 0 || g_images.otherSprite < 0 || g_images.layer < 0) {
        std::fprintf(stderr, "bench_sprites: could not make the test images\n");
        removeImages();
        kit::End();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeImages();
    kit::End();
    return 0;
}
