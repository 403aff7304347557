// Frame pacing after the swap: trusting the display while it holds flips to 60 Hz, else a beat of
// our own kept by sleeping to absolute deadlines.
#include "gl/FramePacer.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace kit::gl {

namespace {

// Swaps closer together than this were not held by the display; real vsync jitters far less.
constexpr int64_t kEarlySwapMicros = FramePacer::kPeriodMicros * 9 / 10;
// This many early swaps in a row and the display is not trusted again.
constexpr int kEarlySwapsBeforeSelfPacing = 3;
// A display within this of 60 Hz per swap interval counts as giving 60 (59.94 Hz reads as 59).
constexpr double kRefreshToleranceHz = 1.5;

// An unknown rate with vsync on is taken for 60 Hz until the swaps say otherwise.
bool ShowsSixty(int refreshHz, int swapInterval) {
    if (swapInterval < 1) return false;
    if (refreshHz <= 0) return swapInterval == 1;
    return std::abs(static_cast<double>(refreshHz) / swapInterval - 60.0) <= kRefreshToleranceHz;
}

} // namespace

int FramePacer::SwapIntervalFor(int refreshHz) {
    const int interval = refreshHz > 0 ? static_cast<int>(std::lround(refreshHz / 60.0)) : 1;
    return ShowsSixty(refreshHz, interval) ? interval : 1;
}

void FramePacer::Start(int refreshHz, int swapInterval) {
    deadlineMicros_ = clock_.NowMicros() + kPeriodMicros;
    earlySwaps_ = 0;
    firstSwap_ = true;
    selfPaced_ = !ShowsSixty(refreshHz, swapInterval);
}

void FramePacer::AfterSwap() {
    if (selfPaced_) {
        SleepToBeat();
        return;
    }
    const int64_t now = clock_.NowMicros();
    // The first swap has no swap before it to be early against: it starts the count.
    if (std::exchange(firstSwap_, false) || now - lastSwapMicros_ >= kEarlySwapMicros) {
        earlySwaps_ = 0;
        lastSwapMicros_ = now;
        return;
    }
    HoldEarlySwap(now);
}

// The display let this flip through early (vsync accepted but not honoured, or a faster display
// than it said): the flip still lasts a whole frame, so no second ever holds more than 60.
void FramePacer::HoldEarlySwap(int64_t now) {
    deadlineMicros_ = lastSwapMicros_ + kPeriodMicros;
    if (deadlineMicros_ > now) clock_.SleepUntil(deadlineMicros_);
    lastSwapMicros_ = deadlineMicros_;
    if (++earlySwaps_ < kEarlySwapsBeforeSelfPacing) return;
    selfPaced_ = true;
    deadlineMicros_ += kPeriodMicros;
}

// Deadlines follow one another a period apart, so waking late never shifts the beat; a frame
// more than a whole period late restarts the beat from now instead of racing to catch up.
void FramePacer::SleepToBeat() {
    if (deadlineMicros_ > clock_.NowMicros()) clock_.SleepUntil(deadlineMicros_);
    const int64_t after = clock_.NowMicros();
    deadlineMicros_ += kPeriodMicros;
    if (deadlineMicros_ < after) deadlineMicros_ = after + kPeriodMicros;
}

} // namespace kit::gl
