// Start-up's measure of one displayed frame: how many flips the display allows in one second.
#pragma once

#include <cstdint>
#include <functional>

class CFrameTimeMeter {
public:
    static constexpr float kLongestFrame = 0.0168f; // one 60 Hz frame; slower displays run slow instead

    // Flips, stamps the clock into *stamp, flips again, then counts the flips made until one
    // second has passed since the stamp (the flip right after the stamp is not counted).
    static int CountFlips(const std::function<void()>& flip, const std::function<int64_t()>& nowMicros,
                          int64_t* stamp);
    // 1 / flips, never above the longest frame; no flips at all (the second flip already took a
    // second) gives the longest frame too.
    static float FrameTimeFor(int flips);
};
