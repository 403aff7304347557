// One pass of the main loop: keys, the world's update and draw passes, the debug overlay, the FPS
// line, screenshots and the flip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFrameParts;
class CFrameTimes;
class CReplaySession;

class CFrameLoop {
public:
    CFrameLoop();
    // The picture of frame `frame` (the first pass is frame 1) is saved to `path`.
    void AddScreenshot(int frame, const std::string& path);
    // The session sets and records each frame's keys, traces it and checks it against a replay.
    void AttachSession(CReplaySession* session) { session_ = session; }
    // Each frame's wall-clock time, flip included, goes to `frameTimes`.
    void AttachFrameTimes(CFrameTimes* frameTimes) { frameTimes_ = frameTimes; }
    // One frame's drawing is taken apart once it is shown.
    void AttachFrameParts(const CFrameParts* frameParts) { frameParts_ = frameParts; }
    // One pass; false when the loop must end (Escape, the quit flag, the window closed).
    bool Pass();
    int FramesDone() const { return framesDone_; }
    // The last pass ended the loop for the player: their Escape, or the window closed.
    bool LeftByThePlayer() const { return leftByThePlayer_; }

private:
    static bool EscapeHeld();
    void MeasureFps();
    void DrawFpsLine() const;
    void RequestScreenshots() const;

    int64_t t0_;
    int frameCount_ = 0;
    float fps_ = 0.0f;
    int framesDone_ = 0;
    bool leftByThePlayer_ = false;
    struct Screenshot {
        int frame;
        std::string path;
    };
    std::vector<Screenshot> screenshots_;
    CReplaySession* session_ = nullptr;
    CFrameTimes* frameTimes_ = nullptr;
    const CFrameParts* frameParts_ = nullptr;
};
