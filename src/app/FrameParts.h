// Where one frame's drawing time goes, for benchmarks: once the frame is shown, its draw pass is
// drawn again and again, whole and with one task list left out at a time, in each look of the
// effects; what a list costs is how much sooner the frame is finished without it. The world stands
// still meanwhile, so the run goes on afterwards exactly as it would have.
#pragma once

#include <cstdio>

class CWorld;

class CFrameParts {
public:
    // `frame` as the frame loop counts (the first is 1); each variant is drawn `repeats` times.
    CFrameParts(int frame, int repeats) : frame_(frame), repeats_(repeats) {}
    int Frame() const { return frame_; }
    // Right after frame Frame() was flipped: a table of medians, one line per look and list.
    void Measure(CWorld& world, std::FILE* out) const;

private:
    int frame_;
    int repeats_;
};
