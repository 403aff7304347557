// The main loop's pass, paced by the flip; the FPS line is a display only and never feeds timing.
#include "app/FrameLoop.h"

#include "app/FrameParts.h"
#include "app/FrameTimes.h"
#include "app/ReplaySession.h"
#include "app/World.h"
#include "kit/kit.h"

CFrameLoop::CFrameLoop() : t0_(kit::NowMicros()) {}

void CFrameLoop::AddScreenshot(int frame, const std::string& path) {
    screenshots_.push_back({frame, path});
}

bool CFrameLoop::Pass() {
    const int frame = framesDone_ + 1;
    if (session_ != nullptr) {
        session_->BeginFrame(frame, g_pWorld);
    }
    if (EscapeHeld()) {
        leftByThePlayer_ = (kit::DeviceKeys() & (1u << static_cast<int>(kit::Key::Escape))) != 0;
        return false;
    }
    kit::ClearScreen();
    if (g_pWorld != nullptr) {
        g_pWorld->UpdateKeys();
        g_pWorld->UpdatePass();
        g_pWorld->DrawPass();
        if (g_pWorld->DebugView == 1) {
            g_pWorld->DrawDebugOverlay();
        }
    }
    const bool onTrack = session_ == nullptr || g_pWorld == nullptr || session_->EndFrame(frame, *g_pWorld);
    MeasureFps();
    DrawFpsLine();
    RequestScreenshots();
    kit::Flip();
    if (frameParts_ != nullptr && g_pWorld != nullptr && frame == frameParts_->Frame()) {
        frameParts_->Measure(*g_pWorld, stdout);
    }
    if (frameTimes_ != nullptr) {
        frameTimes_->FrameEnded(frame, kit::NowMicros());
    }
    ++frameCount_;
    ++framesDone_;
    if (!onTrack) {
        return false;
    }
    if (g_pWorld != nullptr && g_pWorld->QuitFlag == 1) {
        return false;
    }
    leftByThePlayer_ = kit::ProcessMessages() != 0;
    return !leftByThePlayer_;
}

// A replay's Escape ends the run where the recording ended; the player's Escape ends any run.
bool CFrameLoop::EscapeHeld() {
    const uint32_t escape = 1u << static_cast<int>(kit::Key::Escape);
    return kit::KeyDown(kit::Key::Escape) || (kit::DeviceKeys() & escape) != 0;
}

// Refreshed about ten times a second from the frames flipped in the window just ended.
void CFrameLoop::MeasureFps() {
    const int64_t elapsed = kit::NowMicros() - t0_;
    if (elapsed > 100000) {
        fps_ = static_cast<float>(frameCount_) * 1000000.0f / static_cast<float>(elapsed);
        t0_ = kit::NowMicros();
        frameCount_ = 0;
    }
}

void CFrameLoop::DrawFpsLine() const {
    if (g_pWorld == nullptr || g_pWorld->FpsView != 1) {
        return;
    }
    kit::DrawTextF(5, 585, g_hFontDefault, g_pWorld->ColorWhite, "FPS=%0.1f OneFrameTime=%0.1f[ms]", fps_,
                   g_pWorld->OneFrameTime * 1000.0f);
}

void CFrameLoop::RequestScreenshots() const {
    for (const Screenshot& shot : screenshots_) {
        if (shot.frame == framesDone_ + 1) {
            kit::RequestScreenshot(shot.path);
        }
    }
}
