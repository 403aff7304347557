// SDL loads Xlib at run time, so its handler is set through the library SDL already loaded.
#include "gl/DisplayLoss.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>

#include "Backend.h"

namespace kit::gl {
namespace {

using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

// Xlib must not get control back: it would end the process itself.
int ConnectionBroken(void*) {
    DisplayLost();
}

} // namespace

void WatchForDisplayLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(ConnectionBroken);
}

} // namespace kit::gl
