// What a backend provides under the kit's calls. The front (Kit.cpp) keeps every handle table and
// all state; a backend only shows pixels, plays the mixer's output and reads the devices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Camera.h"
#include "kit.h"

namespace kit {

// The state a draw is made under.
struct RenderState {
    BlendMode blend = BlendMode::None;
    int blendParam = 0;
    int target = kBackBuffer;
    Color clearColor = 0;
    bool bilinear = true;
    bool zBuffer = false;
    bool zWrite = false;
    const core::Camera* camera = nullptr;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual int Init(const Config& config) = 0; // -1 with one line on stderr
    virtual void Shutdown() = 0;
    virtual int ProcessMessages() = 0;
    virtual void SetKeepRunningInactive(bool keepRunning) = 0;
    virtual bool DeviceKeyDown(Key key) = 0;
    virtual bool RawKeyDown(RawKey key) = 0;
    virtual bool RawKeyPressed(RawKey key) = 0;
    // The first keyboard key pressed since the last frame, by its name; empty without one.
    virtual std::string DeviceKeyPressed() { return std::string(); }
    virtual void SetKeyBindings(const std::vector<KeyBinding>&) {}
    virtual void SetGamepadDeadZone(int) {}
    virtual void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    virtual bool FullScreen() const { return fullScreen_; }
    virtual void SetWindowScale(int) {}
    virtual int64_t NowMicros() = 0;
    // Draws at once (or batches, flushing before any state change shows).
    virtual void Submit(const DrawRecord& record, const RenderState& state) = 0;
    virtual void Flip(const RenderState& state) = 0;
    virtual int RequestScreenshot(const std::string& path) = 0;
    // Frames presented again without drawing, because they drew what the frame before drew.
    virtual int64_t RepeatedFrames() const { return 0; }
    // The graphics driver's name for its renderer; empty where nothing is drawn.
    virtual std::string RendererName() const { return {}; }
    // Held around every mixer call from the game's thread (the audio callback runs on its own).
    virtual void LockAudio() = 0;
    virtual void UnlockAudio() = 0;

protected:
    bool fullScreen_ = false;
};

// The display or the window went away under the game: the game's handler runs (or the kit says so
// in one line) and the process ends with status 1. A backend calls it from wherever it finds out.
[[noreturn]] void DisplayLost(DisplayLoss loss);

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeGlBackend();
int RunGlStartDialog(const StartDialogText& text, int* windowMode, bool log);

} // namespace kit
