// The system's monotonic clock in microseconds, and sleeping on it to an absolute deadline.
#pragma once

#include "gl/PacerClock.h"

namespace kit::gl {

class MonotonicClock : public PacerClock {
public:
    static int64_t Micros();
    int64_t NowMicros() override { return Micros(); }
    void SleepUntil(int64_t deadlineMicros) override;
};

} // namespace kit::gl
