// Losing the display under a running game. When its connection to the X server breaks, Xlib
// prints two lines of its own and ends the process from inside whatever call found out; the kit
// takes that moment over, so the game can save what must not be lost and say what happened in one
// line before the process ends.
#pragma once

namespace kit::gl {

// Takes over Xlib's handler for a broken connection when SDL's video runs on X11; nothing elsewhere.
void WatchForDisplayLoss();

} // namespace kit::gl
