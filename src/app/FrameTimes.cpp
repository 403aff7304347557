// The frame-time file: one line per frame, "FRAME MICROSECONDS".
#include "app/FrameTimes.h"

#include <cinttypes>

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
}

void CFrameTimes::FrameEnded(int frame, int64_t nowMicros) {
    if (file_ == nullptr) {
        return;
    }
    std::fprintf(file_, "%d %" PRId64 "\n", frame, nowMicros - lastMicros_);
    lastMicros_ = nowMicros;
}
