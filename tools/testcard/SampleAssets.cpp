// The quadrant picture, the disc with a transparent surround and a short tone, written as files
// so the card goes through the same loaders as the game.
#include "SampleAssets.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "TestCardLayout.h"
#include "core/ImageTable.h"

namespace testcard {

namespace {

// Writes two PNG pictures and a WAV tone into a fresh temporary folder that lives as long as the
// SampleAssets object. The constructor makes the folder, then fills it through the three writers;
// the destructor deletes it with everything inside. Loaders must therefore read the files while
// the object still exists.
void SetPixel(kit::core::Texture& image, int x, int y, const int rgb[3], int alpha) {
    uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * image.w + x) * 4];
    pixel[0] = static_cast<uint8_t>(rgb[0]);
    pixel[1] = static_cast<uint8_t>(rgb[1]);
    pixel[2] = static_cast<uint8_t>(rgb[2]);
    pixel[3] = static_cast<uint8_t>(alpha);
}

kit::core::Texture Blank(int w, int h) {
    kit::core::Texture image;
    image.w = w;
    image.h = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return image;
}

bool WriteQuads(const std::string& path) {
    const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    kit::core::Texture image = Blank(kQuadSize, kQuadSize);
    const int half = kQuadSize / 2;
    for (int y = 0; y < kQuadSize; ++y) {
        // Integer division picks the quadrant: red and green in the first rows, blue and white
        // after them. kQuadSize must be even: at 5, half is 2 and x = 4 would give column 2.
        for (int x = 0; x < kQuadSize; ++x)
            SetPixel(image, x, y, colours[(y / half) * 2 + x / half], 255);
    }
    return kit::core::WritePngFile(path, image);
}

bool WriteDisc(const std::string& path) {
    const int yellow[3] = {255, 220, 0};
    kit::core::Texture image = Blank(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The centre of 64 pixels lies between 31 and 32. On row 31, x = 55 is 23.5 across and
            // inside; x = 56 is outside.
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const bool inside = dx * dx + dy * dy < 24.0f * 24.0f;
            SetPixel(image, x, y, inside ? yellow : kSurroundRgb, inside ? 255 : 0);
        }
    }
    return kit::core::WritePngFile(path, image);
}

void PutLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Two seconds of a 440 Hz tone, mono, 16-bit, with short fades so it starts and ends cleanly.
bool WriteTone(const std::string& path) {
    constexpr int kRate = 44100, kFrames = kRate * 2, kFade = 441;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLe(out, 36 + kFrames * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, kFrames * 2, 4);
    for (int i = 0; i < kFrames; ++i) {
        // The distance to the nearer end drives both fades: 0 at the first and last frame, full
        // level from frame 441, 10 ms in.
        const float fade = std::min(1.0f, static_cast<float>(std::min(i, kFrames - 1 - i)) / kFade);
        const float sample =
            16000.0f * fade * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / kRate);
        PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(sample)), 2);
    }
    return static_cast<bool>(out);
}

} // namespace

SampleAssets::SampleAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kit-testcard-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return;
    folder_ = buffer.data();
    // The first failed writer stops the rest; folder_ is already set, so the destructor still
    // removes what was written.
    ok_ = WriteQuads(QuadImage()) && WriteDisc(DiscImage()) && WriteTone(Tone());
}

SampleAssets::~SampleAssets() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

} // namespace testcard
