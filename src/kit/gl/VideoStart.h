// Starting SDL's video for a window of ours, or saying in one line why there is no display.
#pragma once

namespace kit::gl {

// True when a real display answered; else one line on stderr and false. SDL's stand-in drivers
// (offscreen, dummy) count only when SDL_VIDEODRIVER asks for them by name.
bool StartVideo();
void StopVideo();

} // namespace kit::gl
