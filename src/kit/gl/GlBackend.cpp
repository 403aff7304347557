// Window, context, message loop and flip of the gl backend.
#include "gl/GlBackend.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "core/ImageTable.h"
#include "core/LoadReport.h"
#include "gl/DisplayLoss.h"
#include "gl/StartDialog.h"
#include "gl/VideoStart.h"
#include "gl/WindowSize.h"

namespace kit {

std::unique_ptr<Backend> MakeGlBackend() {
    return std::make_unique<gl::GlBackend>();
}

bool KeyboardKeyKnown(const std::string& name) {
    return gl::InputDevices::ScancodeFor(name) != 0;
}

int RunGlStartDialog(const StartDialogText& text, int* windowMode, bool log) {
    gl::StartDialog dialog(text, log);
    return dialog.Run(windowMode);
}

} // namespace kit

namespace kit::gl {
namespace {

// Start-up and each scene's loading decode large pictures and files that are freed once uploaded.
// glibc's allocator raises its threshold for giving blocks their own mapping each time such a
// block is freed, so the next ones came from the heap and left holes in it that stayed resident
// (about 3 MB at the title). A fixed threshold hands large blocks back when they are freed; the
// higher trim threshold keeps the heap's top from being handed back and taken again every frame.
void KeepHeapLean() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

} // namespace

GlBackend::GlBackend()
    : repeated_([this](const DrawRecord& record, const RenderState& state, const core::ModelDrawData* model) {
          if (renderer_ != nullptr) renderer_->Submit(record, state, model);
      }) {}

GlBackend::~GlBackend() {
    Shutdown();
}

bool GlBackend::Fail(const char* what) {
    std::fprintf(stderr, "kit: %s: %s\n", what, SDL_GetError());
    Shutdown();
    return false;
}

int GlBackend::Init(const Config& config) {
    log_ = config.log;
    paced_ = config.paced;
    KeepHeapLean();
    if (!StartVideo()) return -1;
    videoStarted_ = true;
    if (!OpenWindow(config)) return -1;
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init(config.width, config.height)) {
        std::fprintf(stderr, "kit: the OpenGL renderer could not be set up\n");
        Shutdown();
        return -1;
    }
    rendererName_ = renderer_->Name();
    FitRendererToWindow();
    StartPacing();
    WatchForDisplayLoss(window_);
    // SDL counts the users of its parts without a lock, so the sound device's thread starts once
    // nothing else here is starting one.
    input_.Open(config.keyBindings, config.gamepadDeadZone);
    if (config.sound) audio_.OpenInBackground(log_);
    return 0;
}

// Where the display's own interval is refused, plain vsync still keeps the picture from tearing
// while the pacer keeps the beat. An unpaced run (benchmarks) asks the display not to wait either.
void GlBackend::StartPacing() {
    if (!paced_) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int refresh =
        SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
    const int wanted = FramePacer::SwapIntervalFor(refresh);
    int accepted = 0;
    if (SDL_GL_SetSwapInterval(wanted) == 0) {
        accepted = wanted;
    } else if (wanted != 1 && SDL_GL_SetSwapInterval(1) == 0) {
        accepted = 1;
    }
    pacer_.Start(refresh, accepted);
}

bool GlBackend::OpenWindow(const Config& config) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window of the game's own size is drawn into directly, depth buffer and all; any other size
    // receives the picture scaled from the renderer's framebuffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (!config.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
    const WindowSize size =
        WindowSize::For(config.windowScale, config.width, config.height, usable.w, usable.h);
    windowedWidth_ = size.width;
    windowedHeight_ = size.height;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowedWidth_, windowedHeight_, flags);
    if (window_ == nullptr) return Fail("no window");
    logicalWidth_ = config.width;
    logicalHeight_ = config.height;
    if (config.windowScale != 1) FitFrameInside(config.windowScale, usable);
    SetIcon(config.iconPath);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return Fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window_, context_);
    return true;
}

void GlBackend::SetIcon(const std::string& path) {
    if (path.empty()) return;
    core::Texture icon;
    if (!core::DecodePngFile(path, icon)) {
        core::ReportUnloadable(path, "a PNG picture", "the window has the desktop's usual icon");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.w, icon.h, 32,
                                                              icon.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void GlBackend::Shutdown() {
    audio_.Close();
    input_.Close();
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    renderer_.reset();
    StopWatchingWindow();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) StopVideo();
    videoStarted_ = false;
}

// A window sized to the desktop is too large by its title bar and frame, which the window manager
// adds once the window is there: the whole of it, frame and all, is fitted inside the usable
// area and centred in it.
void GlBackend::FitFrameInside(int scale, const SDL_Rect& usable) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (usable.w <= 0 || usable.h <= 0 || !WaitForFrame(&top, &left, &bottom, &right)) return;
    const int insideW = usable.w - left - right, insideH = usable.h - top - bottom;
    const WindowSize size = WindowSize::For(scale, logicalWidth_, logicalHeight_, insideW, insideH);
    windowedWidth_ = std::min(windowedWidth_, size.width);
    windowedHeight_ = std::min(windowedHeight_, size.height);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, usable.x + left + (insideW - windowedWidth_) / 2,
                          usable.y + top + (insideH - windowedHeight_) / 2);
}

// The window manager tells the frame's size a moment after the window shows; SDL learns it from
// the events. Without a window manager, or on Wayland, there is no frame to wait for.
bool GlBackend::WaitForFrame(int* top, int* left, int* bottom, int* right) {
    const Uint32 start = SDL_GetTicks();
    do {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window_, top, left, bottom, right) != 0) return false;
        if (*top + *left + *bottom + *right > 0) return true;
        SDL_Delay(5);
    } while (SDL_GetTicks() - start < 250);
    return false;
}

// F11, or Alt+Enter, as on most Linux desktops; a held key repeats, which must not flicker.
bool GlBackend::IsFullScreenToggle(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return false;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    return key.keysym.sym == SDLK_F11 ||
           (alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER));
}

// The desktop's own full screen, letterboxed as the window is: the display mode never changes.
// Leaving it gives the window back its size, which X servers without a window manager forget.
void GlBackend::ToggleFullScreen() {
    const bool full =
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        if (log_) std::fprintf(stderr, "kit: could not switch full screen: %s\n", SDL_GetError());
        return;
    }
    if (full) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    windowShowsFrame_ = false;
}

bool GlBackend::FullScreen() const {
    return window_ != nullptr &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GlBackend::SetFullScreen(bool fullScreen) {
    if (window_ != nullptr && fullScreen != FullScreen()) ToggleFullScreen();
}

// As at start-up: the size for the scale inside the desktop's usable area, frame and all, centred
// in it. In full screen the window only keeps the size for when it leaves.
void GlBackend::SetWindowScale(int scale) {
    if (window_ == nullptr) return;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0)
        usable = SDL_Rect{};
    const WindowSize size = WindowSize::For(scale, logicalWidth_, logicalHeight_, usable.w, usable.h);
    windowedWidth_ = size.width;
    windowedHeight_ = size.height;
    if (FullScreen()) return;
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    if (scale != 1) {
        FitFrameInside(scale, usable);
    } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    windowShowsFrame_ = false;
    FitRendererToWindow();
}

bool GlBackend::HandleEvent(const SDL_Event& event) {
    input_.NotePress(event);
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
        if (IsFullScreenToggle(event.key)) ToggleFullScreen();
        if (event.key.repeat == 0) input_.KeepPress(event.key.keysym.scancode);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        input_.KeepButtonPress(event.cbutton.button);
        break;
    case SDL_SYSWMEVENT:
        if (event.syswm.msg != nullptr) CheckWindowSystemEvent(*event.syswm.msg);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        input_.RefreshGamepad();
        break;
    case SDL_WINDOWEVENT:
        // Shown, exposed, resized, moved to another display: the window wants its picture again.
        windowShowsFrame_ = false;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            StartPacing();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return quit_;
}

int GlBackend::ProcessMessages() {
    if (window_ == nullptr) return 1;
    // The frame just drawn has read the presses kept for it.
    input_.ForgetPresses();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandleEvent(event)) return 1;
    }
    // An inactive window holds the game still until it is active again.
    while ((!focused_ || minimized_) && !keepRunning_) {
        if (SDL_WaitEvent(&event) == 0) break;
        if (HandleEvent(event)) return 1;
    }
    FitRendererToWindow();
    return quit_ ? 1 : 0;
}

void GlBackend::FitRendererToWindow() {
    if (renderer_ == nullptr) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    renderer_->FitWindow(w, h);
}

void GlBackend::Submit(const DrawRecord& record, const RenderState& state) {
    if (renderer_ != nullptr) repeated_.Submit(record, state);
}

void GlBackend::SaveScreenshot() {
    core::Texture picture;
    if (!renderer_->ReadBackBuffer(picture) || !core::WritePngFile(screenshotPath_, picture))
        std::fprintf(stderr, "kit: could not save the screenshot %s\n", screenshotPath_.c_str());
    screenshotPath_.clear();
}

void GlBackend::Flip(const RenderState&) {
    if (renderer_ == nullptr) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Without vsync nothing waits on a swap, so the window can simply keep the picture it shows:
    // a software renderer is spared scaling the whole frame into it and sending it to the server.
    const bool keepsBeat = !paced_ || pacer_.SelfPaced();
    const bool windowKeepsPicture = keepsBeat && windowShowsFrame_ && w == presentedW_ && h == presentedH_;
    // A frame that drew what the last one drew is shown again from the picture it left behind,
    // which a window drawn into directly keeps only as long as it is left alone.
    const bool mayRepeat = renderer_->DrawsIntoWindow() ? windowKeepsPicture && screenshotPath_.empty()
                                                        : renderer_->HoldsLastPicture();
    const bool repeated = repeated_.EndFrame(mayRepeat);
    renderer_->Flush();
    if (repeated) {
        ++repeatedFrames_;
    } else {
        renderer_->EndDrawnFrame();
    }
    if (!screenshotPath_.empty()) SaveScreenshot();
    if (!(repeated && windowKeepsPicture)) {
        renderer_->Present(w, h);
        SDL_GL_SwapWindow(window_);
        windowShowsFrame_ = true;
        presentedW_ = w;
        presentedH_ = h;
    }
    if (paced_) pacer_.AfterSwap();
    audio_.AdvanceSilently(MonotonicClock::Micros());
}

int GlBackend::RequestScreenshot(const std::string& path) {
    if (path.empty()) return -1;
    screenshotPath_ = path;
    return 0;
}

} // namespace kit::gl
