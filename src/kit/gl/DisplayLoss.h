// Losing the display or the window under a running game. When its connection to the X server
// breaks, or the server reports an error nobody asked to catch (the window destroyed by another
// program: BadWindow, BadDrawable), Xlib prints lines of its own and ends the process from inside
// whatever call found out; the kit takes that moment over, so the game can save what must not be
// lost and say what happened in one line before the process ends.
#pragma once

struct SDL_SysWMmsg;
struct SDL_Window;

namespace kit::gl {

// Takes over Xlib's handlers for a broken connection and for errors when SDL's video runs on X11,
// and watches `window` for being destroyed from outside; nothing elsewhere.
void WatchForDisplayLoss(SDL_Window* window);
// The window is going by the kit's own hand: its destruction is no loss.
void StopWatchingWindow();
// Looks at one of the window system's own events (SDL_SYSWMEVENT): the watched window destroyed
// by another program ends the game as a lost display does, even while it stands still unfocused.
void CheckWindowSystemEvent(const SDL_SysWMmsg& message);

} // namespace kit::gl
