// Costs of the kit's per-frame work on the headless backend: laying out the HUD's text,
// projecting points through the camera, and decoding a picture at load time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Fonts.h"
#include "core/ImageTable.h"
#include "kit.h"

namespace {

// Ties kit::Init and kit::End to a benchmark's scope. Declared first in each body, it is destroyed
// last, so the other locals go while the kit is still up.
class HeadlessSession {
public:
    HeadlessSession() {
        kit::Config config;
        config.backend = kit::BackendKind::Headless;
        kit::Init(config);
    }
    ~HeadlessSession() { kit::End(); }
};

void BM_LayoutHudLine(benchmark::State& state) {
    HeadlessSession session;
    const int font = kit::CreateFont("ＭＳ ゴシック", 25, -1, kit::FontType::AntiAliased);
    std::vector<kit::core::GlyphQuad> quads;
    for (auto _ : state) {
        // clear() keeps the capacity, so later passes reuse storage that earlier ones grew.
        quads.clear();
        kit::core::Fonts().Layout(font, "HI-SCORE:1234567", quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_LayoutHudLine);

void BM_DrawTextFPerFrame(benchmark::State& state) {
    HeadlessSession session;
    const int font = kit::CreateFont("ＭＳ ゴシック", 25, -1, kit::FontType::AntiAliased);
    int score = 0;
    for (auto _ : state) {
        // The number grows with each pass, so consecutive frames never format the same text.
        kit::DrawTextF(400, 29, font, 0xFFFFFF, "   SCORE:%d", score++);
        kit::Flip();
    }
}
BENCHMARK(BM_DrawTextFPerFrame);

void BM_WorldToScreen(benchmark::State& state) {
    HeadlessSession session;
    kit::SetCamera({400, 300, 0}, {400, 300, 10000}, {0, 1, 0});
    kit::SetPerspective(14.0f * 3.1415927f / 180.0f);
    float x = 335;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::WorldToScreen({x, 300, 410}));
        // Sweeps x from 335 to 475.5 in half steps, then starts over: 475 still passes on to
        // 475.5, which goes back to 335. The points fall on both sides of the camera's x of 400.
        x = x > 475 ? 335 : x + 0.5f;
    }
}
BENCHMARK(BM_WorldToScreen);

void BM_DecodePng256(benchmark::State& state) {
    kit::core::Texture picture;
    picture.w = picture.h = 256;
    picture.rgba.resize(256 * 256 * 4);
    // The bytes run 0, 1, 2, 4, 5, 7 and wrap at i = 183 (1281 / 5 = 256, stored as 0), so the
    // picture is not one flat colour.
    for (size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = static_cast<uint8_t>(i * 7 / 5);
    const std::string path = "/tmp/zentrova_bench_256.png";
    kit::core::WritePngFile(path, picture);
    for (auto _ : state) {
        // A new Texture each pass puts its allocation and release in the timing, along with
        // reading the file.
        kit::core::Texture decoded;
        benchmark::DoNotOptimize(kit::core::DecodePngFile(path, decoded));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_DecodePng256);

} // namespace

BENCHMARK_MAIN();
