// Counting flips for one second; the kit holds flips to 60 a second, so this comes out near 59.
#include "app/FrameTimeMeter.h"

int CFrameTimeMeter::CountFlips(const std::function<void()>& flip, const std::function<int64_t()>& nowMicros,
                                int64_t* stamp) {
    flip();
    *stamp = nowMicros();
    flip();
    int flips = 0;
    while (nowMicros() - *stamp < 1000000) {
        ++flips;
        flip();
    }
    return flips;
}

float CFrameTimeMeter::FrameTimeFor(int flips) {
    const float frameTime = flips > 0 ? 1.0f / static_cast<float>(flips) : kLongestFrame;
    return frameTime > kLongestFrame ? kLongestFrame : frameTime;
}
