// The front of the kit: one state (backend, blend, draw target, camera, keys, frame logs) behind
// every call of kit.h. Handles are checked here, so a backend only ever sees valid ones.
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Backend.h"
#include "core/Fonts.h"
#include "core/ImageTable.h"
#include "core/LoadReport.h"
#include "core/Mixer.h"
#include "core/Models.h"

namespace kit {
namespace {

// At this limit a screen takes 16384 x 16384 x 4 bytes, exactly 1 GiB; larger sides are refused
// before anything is allocated.
constexpr int kMaxScreenSide = 16384;
const char* const kPictureKind = "a PNG picture";
const char* const kPictureGone = "it draws nothing";

// render.camera points at the camera member of this same struct, so camera changes reach the
// backend without a copy. Resetting render clears that pointer, which is why Init sets it again
// afterwards.
struct KitState {
    std::unique_ptr<Backend> backend;
    Config config;
    RenderState render;
    core::Camera camera;
    bool keyOverride = false;
    uint32_t overrideKeys = 0;
    std::string overrideKeyPressed;
    bool logDraws = false;
    FrameLog current;
    FrameLog previous;
    std::vector<char> textBuffer = std::vector<char>(256);
    std::vector<std::unique_ptr<core::Mixer::SoundState>> soundStates; // index = handle; null = free
    void (*displayLost)(DisplayLoss) = nullptr;
};

// Built on first use, so calls made before Init find a valid state with no backend in it.
KitState& State() {
    static KitState state;
    return state;
}

bool ImageValid(int image) {
    return core::Images().Get(image) != nullptr;
}

// Copies the target and blend in force now, so a logged record still tells how it was drawn after
// later SetBlend or SetDrawTarget calls.
DrawRecord MakeRecord(DrawKind kind) {
    const KitState& s = State();
    DrawRecord record;
    record.kind = kind;
    record.target = s.render.target;
    record.blend = s.render.blend;
    record.blendParam = s.render.blendParam;
    return record;
}

// A record of a shape or picture that runs from one corner, or end, to the other.
DrawRecord MakeSpanRecord(DrawKind kind, int x1, int y1, int x2, int y2) {
    DrawRecord record = MakeRecord(kind);
    record.x1 = static_cast<float>(x1);
    record.y1 = static_cast<float>(y1);
    record.x2 = static_cast<float>(x2);
    record.y2 = static_cast<float>(y2);
    return record;
}

// A 2D draw blended at opacity 0 leaves every pixel as it was; fades leave full-screen covers
// at 0 for long stretches, and a software renderer would still blend all 480,000 pixels.
bool Invisible(const DrawRecord& record) {
    // SetBlend has already clamped the parameter, so "not above 0" means exactly 0. With another
    // blend mode the parameter proves nothing, and clears, target changes and 3D draws take the
    // default branch and go through.
    if (record.blend != BlendMode::Alpha || record.blendParam > 0) return false;
    switch (record.kind) {
    case DrawKind::Image:
    case DrawKind::ImageRotated:
    case DrawKind::ImageStretched:
    case DrawKind::Box:
    case DrawKind::Circle:
    case DrawKind::Line:
    case DrawKind::Text:
        return true;
    default:
        return false;
    }
}

// The one way to the backend's Submit. The record is logged before the invisible test, so the log
// shows what the game asked for even where the backend is spared the work. Without a backend
// nothing is logged.
void Submit(const DrawRecord& record) {
    KitState& s = State();
    if (!s.backend) return;
    if (s.logDraws) s.current.draws.push_back(record);
    if (Invisible(record)) return;
    s.render.camera = &s.camera;
    s.backend->Submit(record, s.render);
}

// Sound events are logged whatever logDraws says; the list starts afresh with each Flip or
// SkipFrame.
void LogSound(SoundEventKind kind, int sound, int value, bool fromStart) {
    SoundEvent event;
    event.kind = kind;
    event.sound = sound;
    event.value = value;
    event.fromStart = fromStart;
    State().current.sounds.push_back(event);
}

// Every mixer call from the game's thread holds the audio lock: the device pulls from its own thread.
template <typename Call> decltype(auto) WithAudio(Call call) {
    // The backend is read once, so lock and unlock go to the same object. With no backend the call
    // still reaches the mixer, just without a lock.
    Backend* backend = State().backend.get();
    if (backend) backend->LockAudio();
    // The destructor runs after the return expression is evaluated, so the lock covers the whole
    // call and is released even if the call throws.
    struct Unlock {
        Backend* backend;
        ~Unlock() {
            if (backend) backend->UnlockAudio();
        }
    } unlock{backend};
    return call(core::Sounds());
}

// End runs this while the backend still exists, because clearing the mixer needs its audio lock.
// The hold is lifted too, or a game that ended with its sound held would start the next one
// silent.
void ClearTables() {
    core::Fonts().Clear();
    core::Images().Clear();
    core::Textures().Clear();
    core::Models().Clear();
    WithAudio([](core::Mixer& mixer) {
        mixer.Clear();
        mixer.Hold(false);
    });
    State().soundStates.clear();
}

// Only a whole off-screen image: a cell of one would take draws meant for the rest of it.
bool IsDrawTarget(int target) {
    if (target == kBackBuffer) return true;
    const core::ImageEntry* entry = core::Images().Get(target);
    if (!entry) return false;
    const core::Texture* texture = core::Textures().Get(entry->texture);
    // For example, the whole of an 800x600 screen passes, while a 100x100 cell derived from it
    // fails on its width.
    return texture && texture->renderTarget && entry->x == 0 && entry->y == 0 && entry->w == texture->w &&
           entry->h == texture->h;
}

// A dead handle stops here, so such a draw appears neither on screen nor in the frame log.
void DrawImageRecord(DrawRecord record, int image, bool transparent) {
    if (!ImageValid(image)) return;
    record.handle = image;
    record.transparent = transparent;
    Submit(record);
}

// Each name sits at the index of its Key value. The assert below checks the count alone, so
// reordering the keys without reordering this list compiles and gives wrong names.
const char* const kKeyNames[] = {"Left", "Right",  "Up",      "Down",    "Z",       "X",
                                 "C",    "A",      "B",       "P",       "O",       "F5",
                                 "F6",   "Escape", "Keypad2", "Keypad3", "Keypad8", "Keypad9"};
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == static_cast<size_t>(Key::Count));

} // namespace

// ---------------------------------------------------------------------------------------------
// Colours and keys

Color MakeColor(int r, int g, int b) {
    // Clamping keeps a channel out of its neighbour's bits: (300, -5, 16) becomes 255, 0, 16,
    // which packs to 0xFF0010.
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

// Returns null for Key::Count and for values outside the table, so a caller must test before
// printing.
const char* KeyName(Key key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(Key::Count)) return nullptr;
    return kKeyNames[index];
}

// The match is exact, capitals included. Key::Count means no such key, and KeyDown answers false
// for it.
Key KeyFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    }
    return Key::Count;
}

// ---------------------------------------------------------------------------------------------
// Set-up and frame

int RunStartDialog(const StartDialogText& text, int* windowMode, bool log) {
    // A caller that doesn't want the mode may pass null; the answer then lands in a local.
    int ignored = 1;
    int* mode = windowMode ? windowMode : &ignored;
    // The config outlives End, so the backend is tested as well: a headless run that is over must
    // not suppress a real dialog. While one is running, the answer is 1 with mode 1 and no window
    // opens.
    if (State().backend && State().config.backend == BackendKind::Headless) {
        *mode = 1;
        return 1;
    }
    return RunGlStartDialog(text, mode, log);
}

// A running kit is ended first, which frees its handles. The new backend is stored only once its
// own Init has succeeded, so after a failure the kit has no backend and the calls that need one do
// nothing or return their defaults.
int Init(const Config& config) {
    if (State().backend) End();
    KitState& s = State();
    std::unique_ptr<Backend> backend =
        config.backend == BackendKind::Headless ? MakeHeadlessBackend() : MakeGlBackend();
    if (!backend) {
        std::fprintf(stderr, "zentrova: the %s backend is not available in this build\n",
                     config.backend == BackendKind::Headless ? "headless" : "gl");
        return -1;
    }
    if (backend->Init(config) != 0) return -1;
    s.backend = std::move(backend);
    // Comes after the backend is stored, so WithAudio finds it and takes its lock; its audio
    // thread may already be pulling.
    WithAudio([&](core::Mixer& mixer) {
        mixer.SetGroupVolume(static_cast<int>(SoundGroup::Effects), config.effectsVolume);
        mixer.SetGroupVolume(static_cast<int>(SoundGroup::Music), config.musicVolume);
    });
    s.config = config;
    s.render = RenderState{};
    s.render.clearColor = config.clearColor;
    s.render.bilinear = config.bilinear;
    s.camera = core::Camera{};
    s.camera.screenW = config.width;
    s.camera.screenH = config.height;
    s.render.camera = &s.camera;
    // A key override left over from an earlier run would cut the new one off from the keyboard, so
    // it is dropped here.
    s.keyOverride = false;
    s.overrideKeys = 0;
    s.overrideKeyPressed.clear();
    // Headless runs always log their draws, having no picture to look at; other backends do so on
    // request, since the log copies every record.
    s.logDraws = config.backend == BackendKind::Headless || config.keepFrameLog;
    core::Textures().SetDecodeOnDemand(config.backend == BackendKind::Gl);
    s.current = FrameLog{};
    s.previous = FrameLog{};
    return 0;
}

// The order matters: tables first, while the backend can still lock its audio, then the shutdown,
// then the release. The config stays, so ActiveBackend goes on naming the last kind.
void End() {
    KitState& s = State();
    ClearTables();
    if (s.backend) s.backend->Shutdown();
    s.backend.reset();
    s.current = FrameLog{};
    s.previous = FrameLog{};
    core::Textures().SetDecodeOnDemand(false);
}

// Reads the config, not the backend, so it answers before Init and after End too; it doesn't tell
// whether the kit is running.
BackendKind ActiveBackend() {
    return State().config.backend;
}

std::string RendererName() {
    return State().backend ? State().backend->RendererName() : std::string();
}

int ProcessMessages() {
    return State().backend ? State().backend->ProcessMessages() : 1;
}

void SetKeepRunningInactive(bool keepRunning) {
    if (State().backend) State().backend->SetKeepRunningInactive(keepRunning);
}

// Sent as a record like any draw, so it keeps its place in the order of draws and shows in the
// log.
void ClearScreen() {
    Submit(MakeRecord(DrawKind::Clear));
}

// The finished log is moved to previous before the backend presents, so a reader after Flip finds
// the frame just shown there. Current is assigned anew because a moved-from log has no promised
// contents.
void Flip() {
    KitState& s = State();
    if (!s.backend) return;
    s.previous = std::move(s.current);
    s.current = FrameLog{};
    s.render.camera = &s.camera;
    s.backend->Flip(s.render);
}

// Turns the logs over as Flip does but presents nothing, so a frame that is run and not shown
// doesn't pile its records onto the next one.
void SkipFrame() {
    KitState& s = State();
    s.previous = std::move(s.current);
    s.current = FrameLog{};
}

int64_t NowMicros() {
    return State().backend ? State().backend->NowMicros() : 0;
}

// With the override on, the device isn't asked at all. Bit i of the mask is the key with value i:
// 0x11 has bits 0 and 4 set, which by the name table are Left and Z.
bool KeyDown(Key key) {
    const KitState& s = State();
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(Key::Count)) return false;
    if (s.keyOverride) return (s.overrideKeys >> index) & 1u;
    return s.backend && s.backend->DeviceKeyDown(key);
}

// The mask is left as it was, so one set beforehand takes effect the moment the override goes on.
void SetKeyOverride(bool on) {
    State().keyOverride = on;
}

bool KeyOverride() {
    return State().keyOverride;
}

void SetOverrideKeys(uint32_t heldMask) {
    State().overrideKeys = heldMask;
}

// Reads the devices even while the override is on. The bits are laid out as SetOverrideKeys takes
// them, so a mask recorded here can be played back there unchanged.
uint32_t DeviceKeys() {
    KitState& s = State();
    if (!s.backend) return 0;
    uint32_t mask = 0;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (s.backend->DeviceKeyDown(static_cast<Key>(i))) mask |= 1u << i;
    }
    return mask;
}

// Raw keys ignore the override, so they still answer to the real keyboard while a recorded mask
// drives KeyDown.
bool RawKeyDown(RawKey key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(RawKey::Count)) return false;
    return State().backend && State().backend->RawKeyDown(key);
}

bool RawKeyPressed(RawKey key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(RawKey::Count)) return false;
    return State().backend && State().backend->RawKeyPressed(key);
}

// Reading the override name doesn't use it up: it is returned again until SetOverrideKeyPressed
// replaces it or Init clears it.
std::string KeyPressedName() {
    const KitState& s = State();
    if (s.keyOverride) return s.overrideKeyPressed;
    return s.backend ? s.backend->DeviceKeyPressed() : std::string();
}

void SetOverrideKeyPressed(const std::string& name) {
    State().overrideKeyPressed = name;
}

// The config is updated along with the backend so that the two agree. Init replaces the whole
// config, so bindings set before it must be passed in its argument to count.
void SetKeyBindings(const std::vector<KeyBinding>& bindings) {
    KitState& s = State();
    s.config.keyBindings = bindings;
    if (s.backend) s.backend->SetKeyBindings(bindings);
}

void SetGamepadDeadZone(int percent) {
    KitState& s = State();
    s.config.gamepadDeadZone = percent;
    if (s.backend) s.backend->SetGamepadDeadZone(percent);
}

void SetFullScreen(bool fullScreen) {
    if (State().backend) State().backend->SetFullScreen(fullScreen);
}

bool FullScreen() {
    return State().backend && State().backend->FullScreen();
}

void SetWindowScale(int scale) {
    KitState& s = State();
    s.config.windowScale = scale;
    if (s.backend) s.backend->SetWindowScale(scale);
}

int RequestScreenshot(const std::string& path) {
    return State().backend ? State().backend->RequestScreenshot(path) : -1;
}

int64_t RepeatedFrames() {
    return State().backend ? State().backend->RepeatedFrames() : 0;
}

// ---------------------------------------------------------------------------------------------
// 2D drawing

void SetBlend(BlendMode mode, int param) {
    // The mode stays for all later draws, across Flip as well, until the next call or Init;
    // callers therefore set None again when done. Out-of-range values are clamped, 300 to 255 and
    // -20 to 0.
    KitState& s = State();
    s.render.blend = mode;
    s.render.blendParam = param < 0 ? 0 : (param > 255 ? 255 : param);
}

void SetDisplayLostHandler(void (*handler)(DisplayLoss loss)) {
    State().displayLost = handler;
}

// Two threads may find the display gone at once; one of them speaks, and either ends the process.
void DisplayLost(DisplayLoss loss) {
    static std::atomic<bool> lost{false};
    // The exchange returns the old value, so exactly one thread sees false and reports; a later
    // one skips straight to the exit.
    if (!lost.exchange(true)) {
        if (State().displayLost != nullptr) {
            State().displayLost(loss);
        } else {
            std::fprintf(stderr, "kit: the %s went away; the game ends\n",
                         loss == DisplayLoss::Window ? "window" : "display");
        }
    }
    // _Exit flushes no streams, so the message must be pushed out by hand. It also runs no static
    // destructors, which could otherwise tear down state another thread is still using.
    std::fflush(stderr);
    std::_Exit(1);
}

// The size and visible part are read in the callback, where the pixels are handed over. The entry
// gets its texture id only after the texture has been moved into the table. A failure is reported
// and gives -1.
int LoadImage(const std::string& path) {
    core::Texture texture;
    core::ImageEntry entry;
    const auto findVisible = [&](const core::Texture& pixels) {
        entry.w = pixels.w;
        entry.h = pixels.h;
        core::FindVisiblePart(entry, pixels);
    };
    if (!core::LoadFixedPicture(path, false, texture, findVisible)) {
        core::ReportUnloadable(path, kPictureKind, kPictureGone);
        return -1;
    }
    texture.image = true;
    entry.texture = core::Textures().Add(std::move(texture));
    return core::Images().Add(entry);
}

// All or nothing: on failure each of the count slots in out holds -1, so the caller never keeps a
// half-filled set of handles.
int LoadImageGrid(const std::string& path, int count, int across, int down, int w, int h, int* out) {
    if (!out) return -1;
    auto fail = [&] {
        for (int i = 0; i < count; ++i)
            out[i] = -1;
        return -1;
    };
    if (count <= 0 || across <= 0 || down <= 0 || w <= 0 || h <= 0) return fail();
    // The product is taken in 64 bits, since a large across times down would overflow an int and
    // let a bad count through.
    if (static_cast<int64_t>(count) > static_cast<int64_t>(across) * down) return fail();
    // Only the cells asked for must fit, not the full grid. Ten cells at 4 across end in row 9 / 4
    // = 2, so the picture needs three rows; three cells at 8 across need a width of just three.
    const int64_t lastRow = (count - 1) / across;
    const int64_t widestColumn = count > across ? across : count;
    std::vector<core::ImageEntry> cells;
    const auto findVisible = [&](const core::Texture& pixels) {
        // Leaving the list empty is the signal for "too small" that is tested after loading. Past
        // this check the int products below can't overflow, as they stay within the picture.
        if (widestColumn * w > pixels.w || (lastRow + 1) * h > pixels.h) return;
        for (int i = 0; i < count; ++i) {
            // Cells run left to right, then down: with 4 across and 32x32 cells, cell 5 is column
            // 1, row 1, at (32, 32). The texture id is -1 until the texture has been added.
            cells.push_back({-1, (i % across) * w, (i / across) * h, w, h, true});
            core::FindVisiblePart(cells.back(), pixels);
        }
    };
    core::Texture texture;
    if (!core::LoadFixedPicture(path, false, texture, findVisible)) {
        core::ReportUnloadable(path, kPictureKind, kPictureGone);
        return fail();
    }
    if (cells.empty()) {
        core::ReportUnusable(path, "is " + std::to_string(texture.w) + "x" + std::to_string(texture.h) +
                                       ", too small for its " + std::to_string(count) + " cells of " +
                                       std::to_string(w) + "x" + std::to_string(h) + "; they draw nothing");
        return fail();
    }
    texture.image = true;
    // One texture serves the whole grid; the cells differ only in their rectangles.
    const int id = core::Textures().Add(std::move(texture));
    for (int i = 0; i < count; ++i) {
        cells[static_cast<size_t>(i)].texture = id;
        out[i] = core::Images().Add(cells[static_cast<size_t>(i)]);
    }
    return 0;
}

int DeriveImage(int image, int x, int y, int w, int h) {
    const core::ImageEntry* entry = core::Images().Get(image);
    // Written as a subtraction so that a huge x can't overflow in x + w. In an image 100 wide, a
    // cell 30 wide may start at 70 at the latest.
    if (!entry || w <= 0 || h <= 0 || x < 0 || y < 0 || x > entry->w - w || y > entry->h - h) return -1;
    core::ImageEntry cell = *entry;
    // Offsets add up because the source may itself be a cell: x 8 inside a cell that starts at 64
    // is 72 in the texture. No pixels are copied, so the new image shows whatever the shared
    // texture holds.
    cell.x = entry->x + x;
    cell.y = entry->y + y;
    cell.w = w;
    cell.h = h;
    cell.visibleW = cell.visibleH = -1; // the whole cell: the image's visible part says nothing of it
    cell.ownsTexture = true;
    return core::Images().Add(cell);
}

// For a bad handle w and h are left untouched, so callers should give them a value first. Either
// pointer may be null.
int ImageSize(int image, int* w, int* h) {
    const core::ImageEntry* entry = core::Images().Get(image);
    if (!entry) return -1;
    if (w) *w = entry->w;
    if (h) *h = entry->h;
    return 0;
}

void DeleteImage(int image) {
    KitState& s = State();
    // Drawing returns to the back buffer before the handle dies; otherwise later records would
    // name a target that no longer exists.
    if (image == s.render.target) s.render.target = kBackBuffer;
    core::Images().Remove(image);
}

void DrawImage(int x, int y, int image, bool transparent) {
    DrawRecord record = MakeRecord(DrawKind::Image);
    record.x1 = static_cast<float>(x);
    record.y1 = static_cast<float>(y);
    DrawImageRecord(record, image, transparent);
}

void DrawImageRotated(int x, int y, double scale, double angle, int image, bool transparent) {
    DrawRecord record = MakeRecord(DrawKind::ImageRotated);
    record.x1 = static_cast<float>(x);
    record.y1 = static_cast<float>(y);
    record.scale = scale;
    record.angle = angle;
    DrawImageRecord(record, image, transparent);
}

void DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
    DrawRecord record = MakeSpanRecord(DrawKind::ImageStretched, x1, y1, x2, y2);
    DrawImageRecord(record, image, transparent);
}

void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
    DrawRecord record = MakeSpanRecord(DrawKind::Box, x1, y1, x2, y2);
    record.color = color;
    record.filled = filled;
    Submit(record);
}

namespace {

// Shared by the full and the reduced circle, which differ in the record's flag alone.
void SubmitCircle(int x, int y, int r, Color color, bool filled, int thickness, bool reduced) {
    DrawRecord record = MakeRecord(DrawKind::Circle);
    record.x1 = static_cast<float>(x);
    record.y1 = static_cast<float>(y);
    record.radius = static_cast<float>(r);
    record.color = color;
    record.filled = filled;
    record.thickness = thickness;
    record.reduced = reduced;
    Submit(record);
}

void SubmitLine(int x1, int y1, int x2, int y2, Color color, int thickness, bool reduced) {
    DrawRecord record = MakeSpanRecord(DrawKind::Line, x1, y1, x2, y2);
    record.color = color;
    record.thickness = thickness;
    record.reduced = reduced;
    Submit(record);
}

} // namespace

void DrawCircle(int x, int y, int r, Color color, bool filled, int thickness) {
    SubmitCircle(x, y, r, color, filled, thickness, false);
}

void DrawCircleReduced(int x, int y, int r, Color color, bool filled, int thickness) {
    SubmitCircle(x, y, r, color, filled, thickness, true);
}

void DrawLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
    SubmitLine(x1, y1, x2, y2, color, thickness, false);
}

void DrawLineReduced(int x1, int y1, int x2, int y2, Color color) {
    SubmitLine(x1, y1, x2, y2, color, 1, true);
}

int MakeScreen(int w, int h, bool alpha) {
    if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) return -1;
    core::Texture texture;
    texture.w = w;
    texture.h = h;
    // Starts as zeros, transparent black. The cast comes first so the product is computed in
    // size_t; an 800x600 screen takes 1,920,000 bytes.
    texture.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    // This flag is what IsDrawTarget looks for; pictures loaded from files don't get it here and
    // so can't be drawn on.
    texture.renderTarget = true;
    texture.hasAlpha = alpha;
    const int id = core::Textures().Add(std::move(texture));
    return core::Images().Add({id, 0, 0, w, h, true});
}

// A bad target is ignored and the old one stays. The state changes before the record is made, so
// the record carries the new target, and its place in the stream tells the backend which draws
// come after the switch.
void SetDrawTarget(int target) {
    if (!IsDrawTarget(target)) return;
    State().render.target = target;
    DrawRecord record = MakeRecord(DrawKind::SetTarget);
    record.handle = target;
    Submit(record);
}

// ---------------------------------------------------------------------------------------------
// Fonts and text

int CreateFont(const std::string& face, int size, int thickness, FontType type) {
    return core::Fonts().Create(face, size, thickness, type);
}

void DeleteFont(int font) {
    core::Fonts().Delete(font);
}

// The text is copied into the record, so the caller's string may go away while the log still holds
// the draw.
void DrawText(int x, int y, const std::string& text, Color color, int font, Color edgeColor) {
    if (!core::Fonts().Valid(font)) return;
    DrawRecord record = MakeRecord(DrawKind::Text);
    record.handle = font;
    record.x1 = static_cast<float>(x);
    record.y1 = static_cast<float>(y);
    record.color = color;
    record.color2 = edgeColor;
    record.text = text;
    Submit(record);
}

// Formats into one buffer shared by all calls, so it must not run on two threads at once.
void DrawTextF(int x, int y, int font, Color color, const char* format, ...) {
    if (!format || !core::Fonts().Valid(font)) return;
    std::vector<char>& buffer = State().textBuffer;
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first vsnprintf uses up args, so the copy for a second pass has to be made before it.
    va_copy(retry, args);
    int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    // The length leaves out the closing zero: the initial 256 bytes hold 255 characters, and a
    // text of 256 needs 257. The buffer keeps its new size, so later texts that long fit at the
    // first try.
    if (length >= 0 && static_cast<size_t>(length) >= buffer.size()) {
        buffer.resize(static_cast<size_t>(length) + 1);
        length = std::vsnprintf(buffer.data(), buffer.size(), format, retry);
    }
    va_end(retry);
    va_end(args);
    if (length < 0) return;
    DrawText(x, y, std::string(buffer.data(), static_cast<size_t>(length)), color, font);
}

int TextWidth(int font, const std::string& text) {
    return core::Fonts().TextWidth(font, text);
}

int FontLineHeight(int font) {
    return core::Fonts().LineHeight(font);
}

// ---------------------------------------------------------------------------------------------
// 3D

void SetCamera(Vec3 position, Vec3 target, Vec3 up) {
    // The records made here take no copy of the camera; it reaches the backend through the render
    // state. Set it before the 3D draws that should use it.
    core::Camera& camera = State().camera;
    camera.position = position;
    camera.target = target;
    camera.up = up;
}

void SetPerspective(float fovRadians) {
    // At 0 or pi the tangent of half the angle is zero or unbounded and the projection breaks
    // down, so such values, NaN included, leave the old angle in force.
    if (fovRadians > 0 && fovRadians < 3.14159f) State().camera.fov = fovRadians;
}

void SetNearFar(float nearZ, float farZ) {
    // Both planes change or neither does. A near plane at 0, or a far plane not beyond it, would
    // make the depth range meaningless.
    if (nearZ > 0 && farZ > nearZ) {
        State().camera.nearZ = nearZ;
        State().camera.farZ = farZ;
    }
}

void EnableZBuffer(bool on) {
    // The depth switches travel in the render state, not in the record, so the frame log doesn't
    // show them.
    State().render.zBuffer = on;
}

void EnableZWrite(bool on) {
    State().render.zWrite = on;
}

Vec3 WorldToScreen(Vec3 world) {
    // Needs no backend, just the camera and the screen size that Init stored, so it works in
    // headless runs too.
    return State().camera.WorldToScreen(world);
}

bool InCameraView(Vec3 world) {
    return State().camera.InView(world);
}

void DrawLine3D(Vec3 a, Vec3 b, Color color) {
    DrawRecord record = MakeRecord(DrawKind::Line3D);
    record.a = a;
    record.b = b;
    record.color = color;
    Submit(record);
}

void DrawLine3DFading(Vec3 a, Vec3 b, Color color) {
    DrawRecord record = MakeRecord(DrawKind::Line3D);
    record.a = a;
    record.b = b;
    record.color = color;
    record.fading = true;
    Submit(record);
}

void DrawTriangle3D(Vec3 a, Vec3 b, Vec3 c, Color color, bool filled) {
    DrawRecord record = MakeRecord(DrawKind::Triangle3D);
    record.a = a;
    record.b = b;
    record.c = c;
    record.color = color;
    record.filled = filled;
    Submit(record);
}

void DrawSphere3D(Vec3 centre, float radius, int divisions, Color diffuse, Color specular, bool filled) {
    DrawRecord record = MakeRecord(DrawKind::Sphere3D);
    record.a = centre;
    record.radius = radius;
    record.divisions = divisions;
    record.color = diffuse;
    record.color2 = specular;
    record.filled = filled;
    Submit(record);
}

// ---------------------------------------------------------------------------------------------
// Models

void SetModelLoadGravity(float gravity) {
    core::Models().SetLoadGravity(gravity);
}
int LoadModel(const std::string& path, int motions) {
    const int model = core::Models().Load(path, motions);
    // The failed handle is still returned after the report, so the caller can go on with a model
    // that draws nothing.
    if (model < 0) core::ReportUnloadable(path, "a PMX model", "it draws nothing");
    return model;
}
int DuplicateModel(int model) {
    return core::Models().Duplicate(model);
}
void DeleteModel(int model) {
    core::Models().Delete(model);
}
void SetModelPosition(int model, Vec3 position) {
    core::Models().SetPosition(model, position);
}
void SetModelRotation(int model, Vec3 radians) {
    core::Models().SetRotation(model, radians);
}
void SetModelScale(int model, Vec3 scale) {
    core::Models().SetScale(model, scale);
}
void SetModelOpacity(int model, float opacity) {
    core::Models().SetOpacity(model, opacity);
}
int AttachAnim(int model, int motion) {
    return core::Models().Attach(model, motion);
}
void DetachAnim(int model, int attachIndex) {
    core::Models().Detach(model, attachIndex);
}
float AnimTotalTime(int model, int attachIndex) {
    return core::Models().TotalTime(model, attachIndex);
}
void SetAnimTime(int model, int attachIndex, float time) {
    core::Models().SetTime(model, attachIndex, time);
}

namespace {

// The record carries just the handle. Position, rotation, opacity and animation time live in the
// model table, so they must be set before the draw.
void SubmitModel(int model, bool reduced) {
    if (!core::Models().Valid(model)) return;
    DrawRecord record = MakeRecord(DrawKind::Model);
    record.handle = model;
    record.reduced = reduced;
    Submit(record);
}

} // namespace

void DrawModel(int model) {
    SubmitModel(model, false);
}

void DrawModelReduced(int model) {
    SubmitModel(model, true);
}

// ---------------------------------------------------------------------------------------------
// Sound

int LoadSound(const std::string& path, int voices) {
    // Loading happens under the audio lock; the report comes after it is released, so writing a
    // message doesn't hold up the audio thread.
    const int sound = WithAudio([&](core::Mixer& mixer) { return mixer.Load(path, voices); });
    if (sound < 0) core::ReportUnloadable(path, "a WAV or Ogg Vorbis sound", "it plays nothing");
    return sound;
}

void DeleteSound(int sound) {
    WithAudio([&](core::Mixer& mixer) { mixer.Delete(sound); });
}

// Validity and change share one lock, and the event is logged only if the handle was good, so the
// log holds no events for sounds that failed to load.
void SetSoundVolume(int sound, int volume) {
    const bool valid = WithAudio([&](core::Mixer& mixer) {
        if (!mixer.Valid(sound)) return false;
        mixer.SetVolume(sound, volume);
        return true;
    });
    if (valid) LogSound(SoundEventKind::Volume, sound, volume, true);
}

void SetSoundGroup(int sound, SoundGroup group) {
    WithAudio([&](core::Mixer& mixer) { mixer.SetGroup(sound, static_cast<int>(group)); });
}

void SetSoundPan(int sound, int pan) {
    const bool valid = WithAudio([&](core::Mixer& mixer) {
        if (!mixer.Valid(sound)) return false;
        mixer.SetPan(sound, pan);
        return true;
    });
    if (valid) LogSound(SoundEventKind::Pan, sound, pan, true);
}

void SetVolumes(int musicVolume, int effectsVolume) {
    KitState& s = State();
    s.config.musicVolume = musicVolume;
    s.config.effectsVolume = effectsVolume;
    // Both groups change under a single lock, so the device can't mix a buffer with one new volume
    // and one old.
    WithAudio([&](core::Mixer& mixer) {
        mixer.SetGroupVolume(static_cast<int>(SoundGroup::Effects), effectsVolume);
        mixer.SetGroupVolume(static_cast<int>(SoundGroup::Music), musicVolume);
    });
}

void PlaySound(int sound, PlayType type, bool fromStart) {
    const bool loop = type == PlayType::Loop;
    const bool valid = WithAudio([&](core::Mixer& mixer) {
        if (!mixer.Valid(sound)) return false;
        mixer.Play(sound, loop, fromStart);
        return true;
    });
    // The event's value tells the play types apart: 1 for a loop, 0 for a single play.
    if (valid) LogSound(SoundEventKind::Play, sound, loop ? 1 : 0, fromStart);
}

void StopSound(int sound) {
    const bool valid = WithAudio([&](core::Mixer& mixer) {
        if (!mixer.Valid(sound)) return false;
        mixer.Stop(sound);
        return true;
    });
    if (valid) LogSound(SoundEventKind::Stop, sound, 0, true);
}

int SoundPlaying(int sound) {
    return WithAudio([&](core::Mixer& mixer) { return mixer.Valid(sound) ? mixer.Playing(sound) : 0; });
}

const std::string& SoundPath(int sound) {
    // The explicit return type is essential: without it the lambda would return a copy, and the
    // function a reference to a string already gone.
    return WithAudio([&](core::Mixer& mixer) -> const std::string& { return mixer.Path(sound); });
}

void HoldSound(bool held) {
    WithAudio([&](core::Mixer& mixer) { mixer.Hold(held); });
}

void SkipSound(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    const int frames = static_cast<int>(std::lround(static_cast<double>(seconds) * core::kMixRate));
    WithAudio([&](core::Mixer& mixer) { mixer.Skip(frames); });
}

// The first freed slot is used again before the list grows. If 0, 1 and 2 were saved and 1
// deleted, the next state gets handle 1, so an old copy of that handle would now name the new
// state.
int SaveSoundState() {
    auto saved = std::make_unique<core::Mixer::SoundState>(
        WithAudio([](core::Mixer& mixer) { return mixer.SaveState(); }));
    std::vector<std::unique_ptr<core::Mixer::SoundState>>& states = State().soundStates;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i] == nullptr) {
            states[i] = std::move(saved);
            return static_cast<int>(i);
        }
    }
    states.push_back(std::move(saved));
    return static_cast<int>(states.size()) - 1;
}

namespace {

// Returns null for a handle out of range and for a freed slot alike, so callers need one test.
const core::Mixer::SoundState* FindSoundState(int state) {
    const auto& states = State().soundStates;
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    return states[static_cast<size_t>(state)].get();
}

} // namespace

// The saved state stays in its slot and can be restored repeatedly, until DeleteSoundState or End
// frees it.
void RestoreSoundState(int state) {
    if (const core::Mixer::SoundState* saved = FindSoundState(state))
        WithAudio([&](core::Mixer& mixer) { mixer.RestoreState(*saved); });
}

void DeleteSoundState(int state) {
    // The slot is emptied, not erased from the list, so the higher handles keep their meaning.
    if (FindSoundState(state) != nullptr) State().soundStates[static_cast<size_t>(state)].reset();
}

// ---------------------------------------------------------------------------------------------
// The frame log

const FrameLog& CurrentFrameLog() {
    // A reference to the live log: it grows with each draw or sound and is emptied by Flip and
    // SkipFrame, so copy what must last longer.
    return State().current;
}

const FrameLog& PreviousFrameLog() {
    return State().previous;
}

} // namespace kit
