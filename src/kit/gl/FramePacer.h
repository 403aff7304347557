// Holds flips to 60 a second on any display. The game's rules step once per frame, so it must see
// 60 frames a second whatever the refresh rate: where the display can give 60 Hz through vsync (a
// swap interval of 1 at 60 Hz, 2 at 120 Hz, ...) the swap waits; otherwise, or where vsync is
// accepted but not honoured, the pacer sleeps to a 60 Hz beat of its own.
#pragma once

#include <cstdint>

#include "gl/PacerClock.h"

namespace kit::gl {

class FramePacer {
public:
    static constexpr int64_t kPeriodMicros = 16667; // one 60 Hz frame

    explicit FramePacer(PacerClock& clock) : clock_(clock) {}

    // The swap interval that makes a display of `refreshHz` show 60 frames a second, or 1 where no
    // whole number does (or the rate is unknown): the pacer then keeps the beat and vsync only
    // keeps the picture from tearing.
    static int SwapIntervalFor(int refreshHz);

    // `swapInterval` is the interval the driver accepted, 0 when it refused them all.
    void Start(int refreshHz, int swapInterval);
    // Call right after each buffer swap; returns once this frame has lasted its 60th of a second.
    void AfterSwap();
    bool SelfPaced() const { return selfPaced_; }

private:
    void HoldEarlySwap(int64_t now);
    void SleepToBeat();

    PacerClock& clock_;
    int64_t lastSwapMicros_ = 0;
    int64_t deadlineMicros_ = 0;
    int earlySwaps_ = 0;
    bool firstSwap_ = true;
    bool selfPaced_ = true;
};

} // namespace kit::gl
