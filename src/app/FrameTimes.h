// How long each frame of a run took, one line per frame, for benchmarks that run the game in a
// real window: on the wall clock, and in processor time of the whole process (the renderer's
// threads included), which a busy machine disturbs less.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CFrameTimes {
public:
    CFrameTimes() = default;
    ~CFrameTimes();
    CFrameTimes(const CFrameTimes&) = delete;
    CFrameTimes& operator=(const CFrameTimes&) = delete;

    // False when the file can't be created.
    bool Open(const std::string& path);
    // The clock starts here: the first frame's time counts from this moment.
    void Start(int64_t nowMicros);
    // After the frame's flip: "FRAME WALL_MICROSECONDS CPU_MICROSECONDS" since the last frame ended.
    void FrameEnded(int frame, int64_t nowMicros);

private:
    std::FILE* file_ = nullptr;
    int64_t lastMicros_ = 0;
    int64_t lastCpuMicros_ = 0;
};
