// Frame pacing after the swap.
#include "gl/FramePacer.h"

#include <SDL.h>

namespace kit::gl {

namespace {

// This many swaps in a row that return well inside a refresh mean the display is not waiting.
constexpr int kFastSwapsBeforeSelfPacing = 8;
// Sleeping wakes late by up to a couple of milliseconds; the rest is spun.
constexpr int64_t kSpinMicros = 2000;

} // namespace

int64_t CounterMicros() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    const uint64_t seconds = counter / frequency;
    const uint64_t remainder = counter % frequency;
    return static_cast<int64_t>(seconds * 1000000 + remainder * 1000000 / frequency);
}

void FramePacer::Start(int refreshHz, bool vsyncRequested, int64_t nowMicros) {
    periodMicros_ = 1000000 / (refreshHz > 0 ? refreshHz : 60);
    lastSwapMicros_ = nowMicros;
    deadlineMicros_ = nowMicros + periodMicros_;
    fastSwaps_ = 0;
    selfPaced_ = !vsyncRequested;
}

void FramePacer::AfterSwap() {
    const int64_t now = CounterMicros();
    if (!selfPaced_) {
        fastSwaps_ = (now - lastSwapMicros_ < periodMicros_ / 2) ? fastSwaps_ + 1 : 0;
        lastSwapMicros_ = now;
        if (fastSwaps_ < kFastSwapsBeforeSelfPacing) return;
        selfPaced_ = true;
        deadlineMicros_ = now + periodMicros_;
    }
    WaitUntil(deadlineMicros_);
    // Keep the beat: the next deadline follows this one, unless a slow frame left us a whole
    // refresh behind, in which case the beat restarts from now.
    const int64_t after = CounterMicros();
    deadlineMicros_ += periodMicros_;
    if (deadlineMicros_ < after) deadlineMicros_ = after + periodMicros_;
    lastSwapMicros_ = after;
}

void FramePacer::WaitUntil(int64_t deadlineMicros) {
    const int64_t sleepMicros = deadlineMicros - CounterMicros() - kSpinMicros;
    if (sleepMicros > 0) SDL_Delay(static_cast<Uint32>(sleepMicros / 1000));
    while (CounterMicros() < deadlineMicros) {
    }
}

} // namespace kit::gl
