// Window sizing: integer arithmetic, so the proportions come out the same on every machine.
#include "gl/WindowSize.h"

#include <algorithm>

namespace kit::gl {

WindowSize WindowSize::For(int scale, int logicalWidth, int logicalHeight, int usableWidth,
                           int usableHeight) {
    const bool desktopKnown = usableWidth > 0 && usableHeight > 0;
    if (scale == 1 || !desktopKnown) {
        const int times = scale == 2 ? 2 : 1;
        return {logicalWidth * times, logicalHeight * times};
    }
    // The largest window of the screen's proportions inside the desktop...
    int width = std::min(usableWidth, usableHeight * logicalWidth / logicalHeight);
    // ...and for 2x no larger than twice the screen.
    if (scale == 2) width = std::min(width, 2 * logicalWidth);
    return {width, width * logicalHeight / logicalWidth};
}

} // namespace kit::gl
