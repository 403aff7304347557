// CLOCK_MONOTONIC for both reading and sleeping, so a deadline read from one is met by the other.
#include "gl/MonotonicClock.h"

#include <cerrno>
#include <ctime>

namespace kit::gl {

int64_t MonotonicClock::Micros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// An absolute sleep wakes within the timer slack (about 50 µs) of the deadline and never drifts,
// however often a signal cuts it short; no spinning is needed to hold a 60 Hz beat.
void MonotonicClock::SleepUntil(int64_t deadlineMicros) {
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(deadlineMicros / 1000000);
    deadline.tv_nsec = static_cast<long>(deadlineMicros % 1000000) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace kit::gl
