// The window's size for the player's scale: 1 or 2 times the logical screen, or as large as fits.
#pragma once

namespace kit::gl {

struct WindowSize {
    int width = 0;
    int height = 0;

    // `scale` 1 is the logical screen itself, as it always was; 2 is twice that and 0 as large as
    // the usable desktop allows, both kept inside it with the screen's proportions. An unknown
    // desktop (0 x 0) gives scale times the screen, and "as large as fits" then gives 1x.
    static WindowSize For(int scale, int logicalWidth, int logicalHeight, int usableWidth, int usableHeight);
};

} // namespace kit::gl
