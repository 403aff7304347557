// The game kit: everything the game shows, plays or reads from the player goes through these calls.
// Handles are ints (images, fonts, sounds, models); -1 marks a failed load, and every call with an
// invalid handle does nothing. Each file that fails to load (a picture, sound, model, or a model's
// texture or motion) is said once on stderr, in one line naming it and what is done without it.
// Two backends stand behind it: "gl" (SDL2 window, OpenGL 3.3, audio device) and "headless" (no
// window, no device; a log of each frame's draw and sound calls).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// ---------------------------------------------------------------------------------------------
// Shared types

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// 4x4 float matrix, row-vector convention: v' = v * M, the fourth row holds the translation.
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// Rotation by `angle` radians about `axis` (left-handed: positive turns y toward z about x, z toward x
// about y and x toward y about z, as seen looking down the axis toward the origin).
Matrix RotationAxisMatrix(Vec3 axis, float angle);
Matrix RotationXMatrix(float angle);
Matrix RotationYMatrix(float angle);
Matrix RotationZMatrix(float angle);
Matrix MultiplyMatrix(const Matrix& a, const Matrix& b); // a then b
Vec3 TransformVector(Vec3 v, const Matrix& m);           // v * m with translation

// Packed colour, 0x00RRGGBB.
using Color = int;
Color MakeColor(int r, int g, int b);

enum class Key : int {
    Left,
    Right,
    Up,
    Down,
    Z,
    X,
    C,
    A,
    B,
    P,
    O,
    F5,
    F6,
    Escape,
    Keypad2,
    Keypad3,
    Keypad8,
    Keypad9,
    Count
};
// "Left", "Z", "F5", "Keypad9", ... (the names replays use); nullptr for Key::Count.
const char* KeyName(Key key);
// Key by name, or Key::Count when the name is unknown.
Key KeyFromName(const std::string& name);

// Keyboard keys and gamepad buttons read as they are: never bound by the player's settings and
// never answered from a replay. The replay theater's controls, which come from the devices while
// a replay holds the game's keys.
enum class RawKey : int {
    Space,
    P,
    Period,
    Comma,
    Up,
    Down,
    Left,
    Right,
    Shift, // either one
    PageUp,
    PageDown,
    Home,
    X,
    T,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp, // the d-pad
    PadDown,
    PadLeft,
    PadRight,
    PadB,
    Count
};

// A game key's keyboard keys, by the names SDL gives them ("Left", "Space", "Return", "Left Shift",
// "W", "Keypad 8"; case does not matter). They replace the key's default key.
struct KeyBinding {
    Key key = Key::Count;
    std::vector<std::string> names;
};
// True when a keyboard key has this name.
bool KeyboardKeyKnown(const std::string& name);

enum class BackendKind { Gl, Headless };

struct Config {
    BackendKind backend = BackendKind::Gl;
    std::string title = "Zentrova";
    std::string iconPath; // PNG; empty or unreadable = no icon
    int width = 800;      // logical screen
    int height = 600;
    Color clearColor = 0;
    bool bilinear = true;
    bool windowed = true; // false = the desktop's full screen, letterboxed; the display mode never changes
    bool log = false;     // diagnostic lines on stderr
    bool keepFrameLog = false; // keep the per-frame draw log (always on for headless)
    bool paced = true;         // false: Flip never waits for the display (benchmarks)

    // The player's settings; the defaults are the game as it always was.
    int windowScale = 1;      // the window is 1 or 2 times the logical screen, 0 = as large as fits;
                              // shrunk to fit the desktop either way
    bool sound = true;        // false: no audio device is opened and the game runs silent
    int musicVolume = 100;    // 0..100, for sounds marked as music
    int effectsVolume = 100;  // 0..100, for every other sound
    int gamepadDeadZone = 50; // percent of a stick's travel that is not yet a press
    std::vector<KeyBinding> keyBindings;
};

// ---------------------------------------------------------------------------------------------
// Start dialog: a small window of its own, shown before Init. Returns 1 when the player chose to
// start (with *windowMode 1 = window, 0 = full screen), 0 when they chose to exit or closed it, and
// -1 with one line on stderr when it could not open (no display). With `log`, its first drawing
// says on stderr, a line each, every text it drew and where, beside the space the text has.

struct StartDialogText {
    std::string caption;    // window title
    std::string group;      // group box label
    std::string fullScreen; // first radio button
    std::string window;     // second radio button (the default)
    std::string start;      // default push button
    std::string exit;
};
int RunStartDialog(const StartDialogText& text, int* windowMode, bool log = false);

// ---------------------------------------------------------------------------------------------
// Set-up and frame

// 0 on success; -1 with one line on stderr saying what failed (no display, no OpenGL 3.3, ...).
int Init(const Config& config);
// How the game's picture went away under it.
enum class DisplayLoss {
    Display, // the display itself: its X server ended, the connection broke
    Window,  // the window: destroyed by another program, or refused by the display
};
// Called once when the display or the window goes away under the game: the game's last chance to
// save what must not be lost and to say so in one line. The process ends with status 1 as soon as
// it returns; without a handler the kit says it in one line.
void SetDisplayLostHandler(void (*handler)(DisplayLoss loss));
void End();
BackendKind ActiveBackend();
// The graphics driver's name for what draws the pictures ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)"); empty on the headless
// backend, which draws nothing.
std::string RendererName();

// Handles pending window events. Non-zero when the window was closed (or the kit wants to quit).
// While the window is inactive and keep-running is off, this blocks until it is active again.
int ProcessMessages();
void SetKeepRunningInactive(bool keepRunning);

// Clears the current draw target: the back buffer to the clear colour, an off-screen image to
// transparent black. Also clears the depth buffer of that target.
void ClearScreen();
// Presents the back buffer (scaled and letterboxed into the window) and holds the frame to a 60th
// of a second whatever the display's refresh rate: vsync where the display gives 60 Hz (a swap
// interval of 2 at 120 Hz), else a wait of the kit's own. F11 and Alt+Enter switch between the
// window and full screen at any time.
// Headless: free-running; the kit clock advances by 16,800 microseconds per flip.
void Flip();
// Ends a frame that is not shown (a replay brought on to a later moment): its frame log becomes the
// previous one as Flip makes it, and nothing is drawn, presented or waited for.
void SkipFrame();
// Monotonic microseconds. Headless: a virtual clock advanced by Flip.
int64_t NowMicros();

// True while the key is held, and on the gl backend also for the one frame after a press that
// was already released when the frame began: a tap shorter than a frame is still a press.
bool KeyDown(Key key);
// Replays: while overriding, KeyDown answers from `heldMask` (bit i = Key i) instead of the device.
void SetKeyOverride(bool on);
bool KeyOverride();
void SetOverrideKeys(uint32_t heldMask);
// The keys the device reports now, regardless of the override (for recording).
uint32_t DeviceKeys();
// Held now on the keyboard or the gamepad; always false on the headless backend.
bool RawKeyDown(RawKey key);
// True once for each press since the last call for that key, however short the press (a tap
// between two frames, or during a long one, counts); a key's own repeat does not. Always false on
// the headless backend.
bool RawKeyPressed(RawKey key);
// The name of a keyboard key pressed since the last frame ("Left", "Space", "W", "Keypad 8", as
// KeyBinding names them), the first if several were; empty when none was (and always on the
// headless backend). While overriding, the name set by SetOverrideKeyPressed instead.
std::string KeyPressedName();
void SetOverrideKeyPressed(const std::string& name);

// The player's settings changed while the game runs; each takes effect at once, as Config's would.
void SetKeyBindings(const std::vector<KeyBinding>& bindings);
void SetGamepadDeadZone(int percent);
// The desktop's full screen, or the window, as F11 switches them. The headless backend only keeps
// the choice.
void SetFullScreen(bool fullScreen);
bool FullScreen();
// The window's size, as Config::windowScale gives it (1, 2, 0 = as large as fits); a window in
// full screen takes it when it leaves full screen.
void SetWindowScale(int scale);

// The picture of the back buffer after the next Flip's rendering is saved to `path` as a PNG.
// Returns -1 on the headless backend (no pixels).
int RequestScreenshot(const std::string& path);
// How many frames the gl backend showed again without drawing them, because each drew exactly what
// the frame before it drew (a title or pause screen standing still). Always 0 on the headless backend.
int64_t RepeatedFrames();

// ---------------------------------------------------------------------------------------------
// 2D drawing, in logical screen pixels (origin top-left, y down)

enum class BlendMode { None, Alpha };
// One global state applied to every draw (2D and 3D) until changed. Alpha: param 0..255 scales
// the source's opacity.
void SetBlend(BlendMode mode, int param);

int LoadImage(const std::string& path); // PNG
// Cuts the image into `count` cells of w x h, left to right then top to bottom, into consecutive
// handles written to `out`. Returns 0, or -1 (and -1 in every out slot) on failure.
int LoadImageGrid(const std::string& path, int count, int across, int down, int w, int h, int* out);
// A new handle for the w x h rectangle at (x, y) of `image`, sharing its pixels as the cells of a
// grid share theirs: pictures drawn from one texture go to the GPU together. -1 when the rectangle
// is empty or leaves the image. A cell draws like any image, but is no draw target. Drawn scaled or
// turned, it is smoothed with what lies beside it, as a grid's cells are: a clear pixel around it
// keeps its edges its own.
int DeriveImage(int image, int x, int y, int w, int h);
int ImageSize(int image, int* w, int* h); // 0, or -1 for an invalid handle
void DeleteImage(int image);

// `transparent` true uses the image's alpha channel; false draws it opaque.
void DrawImage(int x, int y, int image, bool transparent);
// Centred at (x, y), scaled, rotated by `angle` radians (positive turns clockwise on screen).
void DrawImageRotated(int x, int y, double scale, double angle, int image, bool transparent);
// Stretched into the rectangle (x1, y1) - (x2, y2), right and bottom exclusive.
void DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent);
// Boxes cover x1..x2-1, y1..y2-1; an outline box is one pixel thick.
void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled);
void DrawCircle(int x, int y, int r, Color color, bool filled, int thickness = 1);
// The same as a software renderer draws it cheapest: its straight pieces may stray half a pixel
// from the circle, where DrawCircle's keep within a sixth, and a one-pixel outline is drawn as GL
// lines, each piece set up once instead of as two thin triangles.
void DrawCircleReduced(int x, int y, int r, Color color, bool filled, int thickness = 1);
void DrawLine(int x1, int y1, int x2, int y2, Color color, int thickness = 1);
// A one-pixel line drawn as a GL line: the same pixels but perhaps its last, set up once.
void DrawLineReduced(int x1, int y1, int x2, int y2, Color color);

// Off-screen images: usable as draw targets and then as ordinary images.
int MakeScreen(int w, int h, bool alpha);
constexpr int kBackBuffer = -2;
void SetDrawTarget(int target); // kBackBuffer or an image made by MakeScreen

// ---------------------------------------------------------------------------------------------
// Fonts and text (UTF-8)

enum class FontType { Plain = 0, Edged = 1, AntiAliased = 2, AntiAliasedEdged = 3 };
// `face` goes through fontconfig with the kit's own aliases ("ＭＳ ゴシック"/"MS Gothic" and an empty
// name give the Japanese gothic face). `thickness` -1 = default.
int CreateFont(const std::string& face, int size, int thickness, FontType type);
void DeleteFont(int font);
// Top-left of the text at (x, y). `edgeColor` is used by the edged types.
void DrawText(int x, int y, const std::string& text, Color color, int font, Color edgeColor = 0);
void DrawTextF(int x, int y, int font, Color color, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int TextWidth(int font, const std::string& text);
int FontLineHeight(int font);

// ---------------------------------------------------------------------------------------------
// 3D (left-handed: +x right, +y up, +z away from the viewer)

void SetCamera(Vec3 position, Vec3 target, Vec3 up);
void SetPerspective(float fovRadians);    // vertical field of view
void SetNearFar(float nearZ, float farZ); // default 10, 20000
void EnableZBuffer(bool on);
void EnableZWrite(bool on);
// Screen pixels (y down) and depth 0..1 (0 at near, 1 at far); agrees with the rendered pixel.
Vec3 WorldToScreen(Vec3 world);
// True when the point lies inside the camera's view volume.
bool InCameraView(Vec3 world);
void DrawLine3D(Vec3 a, Vec3 b, Color color);
// The same line fading out: its opacity falls evenly along it in the world, from the blend's at
// `a` to nothing at `b`.
void DrawLine3DFading(Vec3 a, Vec3 b, Color color);
// Triangles are two-sided.
void DrawTriangle3D(Vec3 a, Vec3 b, Vec3 c, Color color, bool filled);
// Lit by one directional light along the camera's view direction, with a soft ambient term.
void DrawSphere3D(Vec3 centre, float radius, int divisions, Color diffuse, Color specular, bool filled);

// ---------------------------------------------------------------------------------------------
// Models (PMX 2.0/2.1; numbered motions are the VMD files beside the model named
// <model>NNNL.vmd, then <model>NNN.vmd)

void SetModelLoadGravity(float gravity);
// `motions`: how many numbered motions, from 0, the model is used with.
int LoadModel(const std::string& path, int motions = 0);
int DuplicateModel(int model); // shares mesh, textures and motions
void DeleteModel(int model);
void SetModelPosition(int model, Vec3 position);
void SetModelRotation(int model, Vec3 radians); // about x, then y, then z
void SetModelScale(int model, Vec3 scale);
void SetModelOpacity(int model, float opacity); // 0..1
int AttachAnim(int model, int motion);          // attach index, or -1
void DetachAnim(int model, int attachIndex);
float AnimTotalTime(int model, int attachIndex); // in motion frames (30 per second of the file)
void SetAnimTime(int model, int attachIndex, float time);
void DrawModel(int model);
// The same from fewer triangles, where that moves its surface by at most about half a percent of
// the model's size; its textured materials stay whole, so no picture on it slides. For a small
// figure drawn by a software renderer, which pays for every triangle it sets up.
void DrawModelReduced(int model);

// ---------------------------------------------------------------------------------------------
// Sound (WAV and OGG)

enum class PlayType { Once, Loop };
// Music and effects each play at the player's volume for them (Config); a sound is an effect
// until it is marked as music.
enum class SoundGroup { Effects, Music };
int LoadSound(const std::string& path, int voices);
void DeleteSound(int sound);
void SetSoundVolume(int sound, int volume); // 0..255
void SetSoundPan(int sound, int pan);       // -255 (left) .. 255 (right)
void SetSoundGroup(int sound, SoundGroup group);
// A play takes an idle voice of the sound, else the oldest. `fromStart` false resumes the voice
// that StopSound stopped, where it stopped.
// The player's volumes for music and for effects, 0..100, as Config gives them.
void SetVolumes(int musicVolume, int effectsVolume);
void PlaySound(int sound, PlayType type, bool fromStart);
void StopSound(int sound);               // stops every voice, keeping its position
int SoundPlaying(int sound);             // 1 while any voice plays
const std::string& SoundPath(int sound); // as passed to LoadSound; empty for an invalid handle
// While held, no sound reaches the speakers and no voice moves on by itself (neither with the
// device nor with the headless flip); SkipSound still moves them. A replay viewer holds the sound
// while it stands still, while it seeks, and at speeds too slow or too fast to be heard.
void HoldSound(bool held);
// Moves every playing voice on by `seconds` of sound, silently, as if it had been heard.
void SkipSound(float seconds);
// Every sound's volume, pan and voices (which play, from where, looped or not) as they are now,
// kept under a handle until deleted. Restoring puts them back for every sound still loaded, so a
// replay taken back to an earlier moment sounds as it did there.
int SaveSoundState();
void RestoreSoundState(int state);
void DeleteSoundState(int state);

// ---------------------------------------------------------------------------------------------
// The frame log: what the current frame has drawn and played so far (headless always; the gl
// backend when Config::keepFrameLog is set). Cleared by Flip, which keeps the finished frame's.

enum class DrawKind {
    Clear,
    Image,
    ImageRotated,
    ImageStretched,
    Box,
    Circle,
    Line,
    Text,
    SetTarget,
    Line3D,
    Triangle3D,
    Sphere3D,
    Model
};

struct DrawRecord {
    DrawKind kind = DrawKind::Clear;
    int handle = -1; // image, font, model or target
    int target = kBackBuffer;
    BlendMode blend = BlendMode::None;
    int blendParam = 0;
    bool transparent = false;
    bool filled = false;
    int thickness = 1;
    Color color = 0;
    Color color2 = 0;                     // edge colour of text; specular of spheres
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // 2D coordinates (centre in x1, y1 for rotated images)
    double scale = 1, angle = 0;
    Vec3 a, b, c;         // 3D points; sphere centre in a
    float radius = 0;     // circles and spheres
    bool fading = false;  // 3D lines: fading out toward b
    bool reduced = false; // models and circles: from fewer triangles
    int divisions = 0;
    std::string text;
};

enum class SoundEventKind { Play, Stop, Volume, Pan };
struct SoundEvent {
    SoundEventKind kind = SoundEventKind::Play;
    int sound = -1;
    int value = 0; // volume, pan, or for Play: 1 = loop, 0 = once
    bool fromStart = true;
};

struct FrameLog {
    std::vector<DrawRecord> draws;
    std::vector<SoundEvent> sounds;
};
const FrameLog& CurrentFrameLog();  // since the last Flip
const FrameLog& PreviousFrameLog(); // the frame the last Flip finished

} // namespace kit
