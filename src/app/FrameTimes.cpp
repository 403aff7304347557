// The frame-time file: one line per frame, "FRAME WALL_MICROSECONDS CPU_MICROSECONDS".
#include "app/FrameTimes.h"

#include <cinttypes>
#include <ctime>

namespace {

// The processor time of every thread of the process so far.
int64_t CpuMicros() {
    return static_cast<int64_t>(std::clock()) * 1000000 / CLOCKS_PER_SEC;
}

} // namespace

CFrameTimes::~CFrameTimes() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool CFrameTimes::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void CFrameTimes::Start(int64_t nowMicros) {
    lastMicros_ = nowMicros;
    lastCpuMicros_ = CpuMicros();
}

void CFrameTimes::FrameEnded(int frame, int64_t nowMicros) {
    if (file_ == nullptr) {
        return;
    }
    const int64_t cpuMicros = CpuMicros();
    std::fprintf(file_, "%d %" PRId64 " %" PRId64 "\n", frame, nowMicros - lastMicros_,
                 cpuMicros - lastCpuMicros_);
    lastMicros_ = nowMicros;
    lastCpuMicros_ = cpuMicros;
}
