// Without a display server SDL tries one kind after another (Wayland's library prints its own
// complaint) and then settles for an invisible offscreen window: the game would run unseen.
#include "gl/VideoStart.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit::gl {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool StandIn(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

bool StartVideo() {
    const bool driverChosen = Set("SDL_VIDEODRIVER");
    const bool x11 = Set("DISPLAY"), wayland = Set("WAYLAND_DISPLAY");
    if (!driverChosen && !x11 && !wayland) {
        std::fprintf(stderr, "kit: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return false;
    }
    // Only the kind of display the environment names is tried, so a dead one fails in one line.
    if (!driverChosen && x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kit: no display: %s\n", SDL_GetError());
        return false;
    }
    if (!driverChosen && StandIn(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "kit: no display: no X11 or Wayland server answered\n");
        StopVideo();
        return false;
    }
    return true;
}

void StopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

} // namespace kit::gl
