// The gl backend: an SDL2 window with an OpenGL 3.3 core context, the renderer, frame pacing,
// the audio device and the input devices.
#pragma once

#include <memory>
#include <string>

#include "Backend.h"
#include "gl/AudioDevice.h"
#include "gl/FramePacer.h"
#include "gl/InputDevices.h"
#include "gl/MonotonicClock.h"
#include "gl/Renderer.h"
#include "gl/RepeatedFrame.h"

struct SDL_Rect;
struct SDL_Window;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace kit::gl {

class GlBackend : public Backend {
public:
    GlBackend();
    ~GlBackend() override;

    int Init(const Config& config) override;
    void Shutdown() override;
    int ProcessMessages() override;
    void SetKeepRunningInactive(bool keepRunning) override { keepRunning_ = keepRunning; }
    bool DeviceKeyDown(Key key) override { return input_.KeyDown(key); }
    bool RawKeyDown(RawKey key) override { return input_.RawKeyDown(key); }
    bool RawKeyPressed(RawKey key) override { return input_.RawKeyPressed(key); }
    std::string DeviceKeyPressed() override { return input_.FirstPressed(); }
    void SetKeyBindings(const std::vector<KeyBinding>& bindings) override { input_.SetBindings(bindings); }
    void SetGamepadDeadZone(int percent) override { input_.SetDeadZone(percent); }
    void SetFullScreen(bool fullScreen) override;
    bool FullScreen() const override;
    void SetWindowScale(int scale) override;
    int64_t NowMicros() override { return MonotonicClock::Micros(); }
    void Submit(const DrawRecord& record, const RenderState& state) override;
    void Flip(const RenderState& state) override;
    int RequestScreenshot(const std::string& path) override;
    int64_t RepeatedFrames() const override { return repeatedFrames_; }
    std::string RendererName() const override { return rendererName_; }
    void LockAudio() override { audio_.Lock(); }
    void UnlockAudio() override { audio_.Unlock(); }

private:
    bool OpenWindow(const Config& config);
    void FitFrameInside(int scale, const SDL_Rect& usable);
    bool WaitForFrame(int* top, int* left, int* bottom, int* right);
    void SetIcon(const std::string& path);
    bool Fail(const char* what);
    // Chooses the swap interval for the window's display and starts the pacer on it.
    void StartPacing();
    // True when the event asks the game to quit.
    bool HandleEvent(const SDL_Event& event);
    static bool IsFullScreenToggle(const SDL_KeyboardEvent& key);
    void ToggleFullScreen();
    void SaveScreenshot();
    // Tells the renderer the window's size, which decides where the next frame is drawn.
    void FitRendererToWindow();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    RepeatedFrame repeated_;
    int64_t repeatedFrames_ = 0;
    std::string rendererName_;
    MonotonicClock clock_;
    FramePacer pacer_{clock_};
    AudioDevice audio_;
    InputDevices input_;
    std::string screenshotPath_;
    int windowedWidth_ = 0; // the window's size to come back to from full screen
    int windowedHeight_ = 0;
    int logicalWidth_ = 800; // the game's screen, which the window's size is a scale of
    int logicalHeight_ = 600;
    bool keepRunning_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool quit_ = false;
    bool log_ = false;
    bool paced_ = true;
    bool videoStarted_ = false;
    // The window shows the back buffer's picture at this drawable size, as last presented.
    bool windowShowsFrame_ = false;
    int presentedW_ = 0, presentedH_ = 0;
};

} // namespace kit::gl
