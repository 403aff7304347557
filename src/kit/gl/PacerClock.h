// The clock a frame pacer reads and sleeps on: the monotonic clock in the game, a fake one in tests.
#pragma once

#include <cstdint>

namespace kit::gl {

class PacerClock {
public:
    virtual ~PacerClock() = default;
    virtual int64_t NowMicros() = 0;
    // Returns at the deadline or a little after it; at once when it has passed.
    virtual void SleepUntil(int64_t deadlineMicros) = 0;
};

} // namespace kit::gl
