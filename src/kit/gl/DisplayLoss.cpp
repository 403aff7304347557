// SDL loads Xlib at run time, so the handlers are set through the library SDL already loaded; its
// headers give only the types.
#include "gl/DisplayLoss.h"

#include "Backend.h"

// Xlib's headers define names such as None and Window, so they come after every header of ours.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kit::gl {
namespace {

using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

// The X window being watched; 0 when none.
Window g_watched = 0;

// Xlib must not get control back: it would end the process itself.
int ConnectionBroken(Display*) {
    DisplayLost(DisplayLoss::Display);
}

// SDL and Mesa catch the errors they expect with handlers of their own, set around the calls that
// may make them. One that reaches this handler means a request the window needed was refused,
// most often because another program destroyed the window (BadWindow, BadDrawable); going on
// would draw into nothing, and Xlib's own handler would end the process here anyway.
int RequestRefused(Display*, XErrorEvent*) {
    DisplayLost(DisplayLoss::Window);
}

} // namespace

void WatchForDisplayLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(ConnectionBroken);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) set(RequestRefused);
    g_watched = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void StopWatchingWindow() {
    g_watched = 0;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

void CheckWindowSystemEvent(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || g_watched == 0) return;
    const XEvent& event = message.msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == g_watched)
        DisplayLost(DisplayLoss::Window);
}

} // namespace kit::gl
