// The window's size for each window scale on desktops large and small: 1x is the screen as it
// always was, 2x and "fit" stay inside the usable desktop with the screen's proportions.
#include <gtest/gtest.h>

#include "gl/WindowSize.h"

namespace {

TEST(WindowSize, EachScaleOnEachDesktop) {
    const struct {
        int scale, usableW, usableH;
        int w, h;
    } cases[] = {
        {1, 1920, 1050, 800, 600},   {1, 640, 480, 800, 600},     {1, 0, 0, 800, 600},
        {2, 2560, 1400, 1600, 1200}, {2, 1920, 1050, 1400, 1050}, {2, 1024, 768, 1024, 768},
        {2, 0, 0, 1600, 1200},       {0, 1920, 1050, 1400, 1050}, {0, 3840, 2100, 2800, 2100},
        {0, 1280, 1024, 1280, 960},  {0, 0, 0, 800, 600},
    };
    for (const auto& c : cases) {
        const kit::gl::WindowSize size = kit::gl::WindowSize::For(c.scale, 800, 600, c.usableW, c.usableH);
        EXPECT_EQ(size.width, c.w) << c.scale << " on " << c.usableW << "x" << c.usableH;
        EXPECT_EQ(size.height, c.h) << c.scale << " on " << c.usableW << "x" << c.usableH;
    }
}

} // namespace
