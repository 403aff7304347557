// Helpers shared by the kit's tests: a headless kit per test and small pictures written to disk.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/ImageTable.h"
#include "kit.h"

namespace kit::test {

class HeadlessKit : public ::testing::Test {
protected:
    void SetUp() override {
        Config config;
        config.backend = BackendKind::Headless;
        ASSERT_EQ(Init(config), 0);
    }
    void TearDown() override { End(); }
};

// A w x h picture whose pixel (x, y) has red = x, green = y, blue = 7 and full alpha.
inline core::Texture CoordinatePicture(int w, int h) {
    core::Texture picture;
    picture.w = w;
    picture.h = h;
    picture.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    }
    return picture;
}

inline std::string WriteCoordinatePng(const std::string& name, int w, int h) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(core::WritePngFile(path, CoordinatePicture(w, h)));
    return path;
}

} // namespace kit::test
