// Holds flips to the display's refresh rate. Where vsync works the swap itself waits; where it
// does not (Xvfb swaps thousands of times a second) the pacer sleeps, then spins, to the next
// refresh, so a second still holds one refresh's worth of flips.
#pragma once

#include <cstdint>

namespace kit::gl {

class FramePacer {
public:
    // `refreshHz` <= 0 means unknown (60 is assumed); `vsyncRequested` is whether the swap
    // interval could be set at all.
    void Start(int refreshHz, bool vsyncRequested, int64_t nowMicros);
    // Call right after each buffer swap; waits when the swaps are not paced by the display.
    void AfterSwap();

private:
    void WaitUntil(int64_t deadlineMicros);

    int64_t periodMicros_ = 16667;
    int64_t lastSwapMicros_ = 0;
    int64_t deadlineMicros_ = 0;
    int fastSwaps_ = 0;
    bool selfPaced_ = false;
};

// Monotonic microseconds from the performance counter.
int64_t CounterMicros();

} // namespace kit::gl
