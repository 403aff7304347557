// The gl backend in this process: start-up failure, window close, flip pacing and screenshots.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "E2eSupport.h"
#include "kit.h"

namespace {

class GlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Config config;
        config.clearColor = kit::MakeColor(10, 20, 30);
        ASSERT_EQ(kit::Init(config), 0);
    }
    void TearDown() override { kit::End(); }
};

TEST(GlBackendStartUp, FailsWithOneLineWithoutADisplay) {
    const e2e::CommandResult result = e2e::Run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                                               std::string(KIT_TESTCARD) + " --frames 1 2>&1 >/dev/null");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_EQ(result.output.rfind("kit: ", 0), 0u) << result.output;
}

TEST_F(GlBackend, ClosingTheWindowEndsMessageProcessing) {
    EXPECT_EQ(kit::ProcessMessages(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_NE(kit::ProcessMessages(), 0);
}

std::atomic<bool> g_focusReturned{false};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// SDL's timer thread gives the focus back a moment after the window lost it.
Uint32 GiveFocusBack(Uint32, void*) {
    g_focusReturned = true;
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    return 0;
}

TEST_F(GlBackend, AnInactiveWindowHoldsTheGameUnlessKeepRunningIsSet) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    for (const bool keepRunning : {true, false}) {
        kit::SetKeepRunningInactive(keepRunning);
        g_focusReturned = false;
        SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        ASSERT_EQ(SDL_PushEvent(&lost), 1);
        ASSERT_NE(SDL_AddTimer(300, GiveFocusBack, nullptr), 0);
        EXPECT_EQ(kit::ProcessMessages(), 0);
        // Held: the call returns only once the focus is back. Keep-running: at once.
        EXPECT_EQ(g_focusReturned.load(), !keepRunning) << "keep running " << keepRunning;
        while (!g_focusReturned)
            SDL_Delay(10);
        kit::ProcessMessages();
    }
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

SDL_Event KeyPress(SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

bool FullScreen() {
    return (SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// F11 and Alt+Enter switch between the window and the desktop's full screen, at any time; a held
// key's repeats switch nothing; Enter alone is no switch.
TEST_F(GlBackend, FullScreenTogglesWithF11AndAltEnter) {
    const struct {
        SDL_Event press;
        bool fullAfter;
    } steps[] = {
        {KeyPress(SDLK_F11, KMOD_NONE), true},    {KeyPress(SDLK_F11, KMOD_NONE, 1), true},
        {KeyPress(SDLK_RETURN, KMOD_NONE), true}, {KeyPress(SDLK_RETURN, KMOD_LALT), false},
        {KeyPress(SDLK_RETURN, KMOD_RALT), true}, {KeyPress(SDLK_F11, KMOD_NONE), false},
    };
    ASSERT_FALSE(FullScreen());
    int step = 0;
    for (const auto& s : steps) {
        SDL_Event press = s.press;
        ASSERT_EQ(SDL_PushEvent(&press), 1);
        EXPECT_EQ(kit::ProcessMessages(), 0);
        kit::Flip();
        EXPECT_EQ(FullScreen(), s.fullAfter) << "step " << step++;
    }
    // Back in the window at its own size, once the X server has answered.
    int w = 0, h = 0;
    for (int i = 0; i < 100 && (w != 800 || h != 600); ++i) {
        kit::ProcessMessages();
        SDL_Delay(10);
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    }
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// The game's own switch between the window and full screen, and the window's scale, while it runs.
TEST_F(GlBackend, TheGameSwitchesFullScreenAndTheWindowsScale) {
    const auto windowSize = [](int wantW, int wantH) {
        int w = 0, h = 0;
        for (int i = 0; i < 100 && (w != wantW || h != wantH); ++i) {
            kit::ProcessMessages();
            SDL_Delay(10);
            SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
        }
        return std::pair{w, h};
    };
    ASSERT_FALSE(kit::FullScreen());
    kit::SetFullScreen(true);
    kit::Flip();
    EXPECT_TRUE(kit::FullScreen());
    EXPECT_TRUE(FullScreen());
    kit::SetFullScreen(true);
    EXPECT_TRUE(kit::FullScreen()) << "asking again changes nothing";
    kit::SetFullScreen(false);
    kit::Flip();
    EXPECT_FALSE(kit::FullScreen());
    EXPECT_EQ(windowSize(800, 600), (std::pair{800, 600}));

    // The test display is 1024 x 768: twice the screen does not fit, so the window takes the most
    // of the screen's proportions that does.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int fitW = std::min(usable.w, usable.h * 800 / 600);
    kit::SetWindowScale(2);
    EXPECT_EQ(windowSize(std::min(fitW, 1600), std::min(fitW, 1600) * 600 / 800),
              (std::pair{std::min(fitW, 1600), std::min(fitW, 1600) * 600 / 800}));
    kit::SetWindowScale(1);
    EXPECT_EQ(windowSize(800, 600), (std::pair{800, 600}));
}

TEST_F(GlBackend, FlipsAreHeldToSixtyASecondWhateverTheDisplay) {
    constexpr int kFlips = 30;
    kit::Flip();
    const int64_t start = kit::NowMicros();
    for (int i = 0; i < kFlips; ++i)
        kit::Flip();
    const int64_t elapsed = kit::NowMicros() - start;
    // Only a floor: a busy machine may be slower, but never may the flips outrun 60 a second.
    EXPECT_GE(elapsed, static_cast<int64_t>(kFlips) * 1000000 / 60 * 9 / 10);
}

TEST_F(GlBackend, ScreenshotHoldsTheClearColourAndTheDraws) {
    e2e::TempFile shot(".png");
    kit::ClearScreen();
    kit::DrawBox(0, 0, 10, 10, kit::MakeColor(255, 255, 255), true);
    ASSERT_EQ(kit::RequestScreenshot(shot.Path()), 0);
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    ASSERT_EQ(picture.Width(), 800);
    EXPECT_TRUE(e2e::Near(picture.At(0, 0), {255, 255, 255}, 0)) << "the top row comes first";
    EXPECT_TRUE(e2e::Near(picture.At(10, 10), {10, 20, 30}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(799, 599), {10, 20, 30}, 0));
}

TEST_F(GlBackend, DrawsIntoAnOffScreenImageStayOffTheBackBuffer) {
    e2e::TempFile shot(".png");
    const int screen = kit::MakeScreen(64, 64, true);
    ASSERT_GE(screen, 0);
    kit::SetDrawTarget(screen);
    kit::ClearScreen();
    kit::DrawBox(0, 0, 64, 64, kit::MakeColor(255, 0, 0), true);
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::ClearScreen();
    kit::DrawImage(100, 100, screen, true);
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    EXPECT_TRUE(e2e::Near(picture.At(10, 10), {10, 20, 30}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(100, 100), {255, 0, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(163, 163), {255, 0, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(164, 164), {10, 20, 30}, 0));
}

// Shapes are drawn in their paint alone, with no texture: opaque and translucent, on the back
// buffer and through an off-screen image, whose translucent pixels are kept premultiplied.
TEST_F(GlBackend, ShapesBlendTheirPaintOverWhatIsUnder) {
    struct Case {
        int alpha;
        bool offScreen;
        e2e::Rgb expected; // over the clear colour (10, 20, 30)
    };
    const Case cases[] = {
        {255, false, {200, 100, 50}},
        {128, false, {105, 60, 40}},
        {255, true, {200, 100, 50}},
        {128, true, {105, 60, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opacity " << c.alpha << (c.offScreen ? ", off screen" : ""));
        e2e::TempFile shot(".png");
        const int screen = c.offScreen ? kit::MakeScreen(64, 64, true) : kit::kBackBuffer;
        ASSERT_TRUE(!c.offScreen || screen >= 0);
        kit::SetDrawTarget(screen);
        kit::ClearScreen();
        kit::SetBlend(kit::BlendMode::Alpha, c.alpha);
        kit::DrawBox(0, 0, 20, 20, kit::MakeColor(200, 100, 50), true);
        kit::DrawCircle(40, 40, 10, kit::MakeColor(200, 100, 50), false, 1);
        kit::SetBlend(kit::BlendMode::None, 0);
        kit::SetDrawTarget(kit::kBackBuffer);
        if (c.offScreen) {
            kit::ClearScreen();
            kit::DrawImage(0, 0, screen, true);
        }
        kit::RequestScreenshot(shot.Path());
        kit::Flip();
        e2e::Picture picture;
        ASSERT_TRUE(picture.Load(shot.Path()));
        EXPECT_TRUE(e2e::Near(picture.At(10, 10), c.expected, 2)) << "inside the box";
        EXPECT_TRUE(e2e::Near(picture.At(50, 40), c.expected, 2)) << "on the circle's right edge";
        EXPECT_TRUE(e2e::Near(picture.At(40, 40), {10, 20, 30}, 0)) << "inside the circle";
        EXPECT_TRUE(e2e::Near(picture.At(30, 10), {10, 20, 30}, 0)) << "beside the box";
        if (c.offScreen) kit::DeleteImage(screen);
    }
}

// The pixels a frame lit, brighter than the clear colour by half the range.
std::vector<std::pair<int, int>> LitPixels(const e2e::Picture& picture) {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.At(x, y).g > 128) lit.emplace_back(x, y);
        }
    }
    return lit;
}

// A reduced ring and line are drawn as GL lines: they light about as many pixels as the whole ones,
// each within a pixel of one the whole shape lights, and nowhere else.
TEST_F(GlBackend, AReducedRingAndLineLightWhatTheWholeOnesLight) {
    std::vector<std::pair<int, int>> lit[2];
    for (const bool reduced : {false, true}) {
        e2e::TempFile shot(".png");
        kit::ClearScreen();
        const kit::Color green = kit::MakeColor(40, 255, 40);
        for (const int r : {20, 90, 120}) {
            if (reduced) {
                kit::DrawCircleReduced(200, 250, r, green, false, 1);
            } else {
                kit::DrawCircle(200, 250, r, green, false, 1);
            }
        }
        for (const auto& [x1, y1, x2, y2] :
             {std::array{400, 100, 700, 180}, {450, 300, 460, 500}, {400, 550, 700, 550}}) {
            if (reduced) {
                kit::DrawLineReduced(x1, y1, x2, y2, green);
            } else {
                kit::DrawLine(x1, y1, x2, y2, green, 1);
            }
        }
        kit::RequestScreenshot(shot.Path());
        kit::Flip();
        e2e::Picture picture;
        ASSERT_TRUE(picture.Load(shot.Path()));
        lit[reduced] = LitPixels(picture);
    }
    const auto& whole = lit[0];
    const auto& reduced = lit[1];
    ASSERT_GT(whole.size(), 1500u);
    EXPECT_NEAR(static_cast<double>(reduced.size()), static_cast<double>(whole.size()), whole.size() * 0.1);
    size_t astray = 0;
    for (const auto& [x, y] : reduced) {
        const bool nearOne =
            std::any_of(whole.begin(), whole.end(), [x = x, y = y](const std::pair<int, int>& p) {
                return std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1;
            });
        astray += nearOne ? 0 : 1;
    }
    EXPECT_EQ(astray, 0u) << "pixels lit more than a pixel from the whole shapes";
}

// A title-like frame: a cleared back buffer, shapes, text, a lit sphere and a blended triangle.
void DrawStillFrame(int font, int boxX) {
    kit::SetCamera({400, 300, 0}, {400, 300, 1000}, {0, 1, 0});
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
    kit::ClearScreen();
    kit::DrawBox(boxX, 20, boxX + 60, 80, kit::MakeColor(200, 40, 40), true);
    kit::DrawCircle(300, 120, 40, kit::MakeColor(40, 200, 40), false, 3);
    kit::DrawText(50, 200, "Press Z Key", kit::MakeColor(255, 255, 255), font);
    kit::DrawSphere3D({400, 300, 600}, 60, 32, kit::MakeColor(40, 80, 255), kit::MakeColor(255, 255, 255),
                      true);
    kit::SetBlend(kit::BlendMode::Alpha, 128);
    kit::DrawTriangle3D({300, 200, 500}, {500, 200, 500}, {400, 400, 500}, kit::MakeColor(255, 255, 0), true);
    kit::SetBlend(kit::BlendMode::None, 0);
}

bool SamePixels(const e2e::Picture& a, const e2e::Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (!e2e::Near(a.At(x, y), b.At(x, y), 0)) return false;
        }
    }
    return true;
}

// Resizes the window and waits for the X server's answer; the next frame is drawn for that size.
void SizeWindow(int w, int h) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SetWindowSize(window, w, h);
    int shownW = 0, shownH = 0;
    for (int i = 0; i < 100 && (shownW != w || shownH != h); ++i) {
        kit::ProcessMessages();
        SDL_Delay(10);
        SDL_GL_GetDrawableSize(window, &shownW, &shownH);
    }
    kit::ProcessMessages();
    ASSERT_EQ(shownW, w);
    ASSERT_EQ(shownH, h);
}

// A window of the game's size is drawn into directly, and loses its picture at each swap: a
// repeated frame is left undrawn only while nothing asks for its picture. A window of another size
// is shown the picture kept in a framebuffer, which a repeated frame leaves as it is.
TEST_F(GlBackend, ARepeatedFrameShowsWhatADrawnOneShows) {
    const int font = kit::CreateFont("", 24, -1, kit::FontType::AntiAliased);
    ASSERT_GE(font, 0);
    struct Frame {
        int boxX;
        bool shot;
        bool repeats;
    };
    struct Window {
        int w, h;
        std::vector<Frame> frames;
    };
    // Drawn, repeated, changed, and back: the last is drawn again, not taken for the one before.
    const Window windows[] = {
        {800,
         600,
         {{20, true, false}, {20, false, true}, {20, true, false}, {120, true, false}, {20, true, false}}},
        {1000,
         700,
         {{20, true, false}, {20, true, true}, {120, true, false}, {20, true, false}, {20, true, true}}},
    };
    std::vector<e2e::Picture> pictures;
    for (const Window& window : windows) {
        SizeWindow(window.w, window.h);
        for (const Frame& frame : window.frames) {
            e2e::TempFile shot(".png");
            const int64_t repeatedBefore = kit::RepeatedFrames();
            DrawStillFrame(font, frame.boxX);
            if (frame.shot) {
                ASSERT_EQ(kit::RequestScreenshot(shot.Path()), 0);
            }
            kit::Flip();
            EXPECT_EQ(kit::RepeatedFrames() - repeatedBefore, frame.repeats ? 1 : 0)
                << window.w << "x" << window.h << ", box at " << frame.boxX;
            if (!frame.shot) continue;
            pictures.emplace_back();
            ASSERT_TRUE(pictures.back().Load(shot.Path()));
            const bool boxShown = e2e::Near(pictures.back().At(30, 30), {200, 40, 40}, 0);
            EXPECT_EQ(boxShown, frame.boxX == 20) << window.w << "x" << window.h << ", box at " << frame.boxX;
            if (frame.boxX == 20) {
                EXPECT_TRUE(SamePixels(pictures.front(), pictures.back()))
                    << "the same frame draws the same picture in every window, shown again or not: "
                    << window.w << "x" << window.h;
            }
        }
    }
}

// A w x h opaque picture: one colour throughout, or four quadrants red, green, blue and white.
kit::core::Texture OpaquePicture(int w, int h, bool quadrants) {
    kit::core::Texture picture;
    picture.w = w;
    picture.h = h;
    picture.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int quadrant = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
            static const uint8_t kColours[5][3] = {
                {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {200, 100, 50}};
            const uint8_t* colour = kColours[quadrants ? quadrant : 4];
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = colour[0];
            p[1] = colour[1];
            p[2] = colour[2];
            p[3] = 255;
        }
    }
    return picture;
}

TEST_F(GlBackend, PicturesStillDrawOnceTheirPixelsAreDropped) {
    e2e::TempFile quadsFile(".png"), flatFile(".png"), shot(".png");
    ASSERT_TRUE(kit::core::WritePngFile(quadsFile.Path(), OpaquePicture(64, 64, true)));
    ASSERT_TRUE(kit::core::WritePngFile(flatFile.Path(), OpaquePicture(100, 80, false)));
    const int quads = kit::LoadImage(quadsFile.Path()), flat = kit::LoadImage(flatFile.Path());
    ASSERT_GE(quads, 0);
    ASSERT_GE(flat, 0);
    kit::ClearScreen();
    kit::DrawImage(10, 10, quads, true);
    kit::DrawImage(10, 100, flat, false);
    kit::Flip();
    for (const int image : {quads, flat}) {
        const kit::core::Texture* texture =
            kit::core::Textures().Get(kit::core::Images().Get(image)->texture);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->rgba.empty()) << "the uploaded picture keeps no pixels of its own";
        EXPECT_EQ(texture->w, image == quads ? 64 : 100);
    }
    // Drawn again elsewhere, scaled and blended: the GPU's copy is all there is now.
    kit::ClearScreen();
    kit::DrawImage(400, 10, quads, true);
    kit::DrawImageStretched(500, 100, 700, 300, quads, false);
    kit::SetBlend(kit::BlendMode::Alpha, 128);
    kit::DrawImageStretched(200, 200, 300, 260, flat, false);
    kit::SetBlend(kit::BlendMode::None, 0);
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    EXPECT_TRUE(e2e::Near(picture.At(416, 26), {255, 0, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(448, 26), {0, 255, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(416, 58), {0, 0, 255}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(448, 58), {255, 255, 255}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(550, 150), {255, 0, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(650, 250), {255, 255, 255}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(10, 100), {10, 20, 30}, 0)) << "the first frame's picture is gone";
    for (const auto& [x, y] : {std::pair{200, 200}, std::pair{250, 230}, std::pair{299, 259}}) {
        EXPECT_TRUE(e2e::Near(picture.At(x, y), {105, 60, 40}, 2))
            << "half of one colour at " << x << "," << y << ": " << picture.At(x, y);
    }
    EXPECT_TRUE(e2e::Near(picture.At(300, 260), {10, 20, 30}, 0));
}

// A picture unused for long leaves the GPU and is decoded from its file again when next drawn (one
// too large to share the small pictures' texture, where pictures stay). A file removed or
// replaced by another size in between draws blank (black, for this opaque picture), and the rest
// of the frame draws.
TEST(GlBackendPictures, APictureUnusedForLongDrawsAgainFromItsFile) {
    enum class Change { None, Removed, OtherSize };
    for (const Change change : {Change::None, Change::Removed, Change::OtherSize}) {
        SCOPED_TRACE(static_cast<int>(change));
        kit::Config config;
        config.paced = false;
        config.clearColor = kit::MakeColor(10, 20, 30);
        ASSERT_EQ(kit::Init(config), 0);
        e2e::TempFile quadsFile(".png"), shot(".png");
        ASSERT_TRUE(kit::core::WritePngFile(quadsFile.Path(), OpaquePicture(200, 200, true)));
        const int quads = kit::LoadImage(quadsFile.Path());
        ASSERT_GE(quads, 0);
        kit::ClearScreen();
        kit::DrawImage(10, 10, quads, true);
        kit::Flip();
        // Long enough for the picture to leave the GPU; each frame differs, so each is drawn.
        for (int frame = 0; frame < 400; ++frame) {
            kit::ClearScreen();
            kit::DrawBox(frame % 100, 300, frame % 100 + 10, 310, kit::MakeColor(255, 255, 255), true);
            kit::Flip();
        }
        if (change == Change::Removed) std::filesystem::remove(quadsFile.Path());
        if (change == Change::OtherSize) {
            ASSERT_TRUE(kit::core::WritePngFile(quadsFile.Path(), OpaquePicture(100, 100, true)));
        }
        kit::ClearScreen();
        kit::DrawImage(400, 10, quads, true);
        kit::DrawBox(600, 300, 610, 310, kit::MakeColor(255, 255, 255), true);
        kit::RequestScreenshot(shot.Path());
        kit::Flip();
        e2e::Picture picture;
        ASSERT_TRUE(picture.Load(shot.Path()));
        if (change == Change::None) {
            EXPECT_TRUE(e2e::Near(picture.At(450, 60), {255, 0, 0}, 0));
            EXPECT_TRUE(e2e::Near(picture.At(550, 160), {255, 255, 255}, 0));
        } else {
            EXPECT_TRUE(e2e::Near(picture.At(450, 60), {0, 0, 0}, 0)) << picture.At(450, 60);
            EXPECT_TRUE(e2e::Near(picture.At(550, 160), {0, 0, 0}, 0)) << picture.At(550, 160);
        }
        EXPECT_TRUE(e2e::Near(picture.At(605, 305), {255, 255, 255}, 0));
        kit::End();
    }
}

// Small pictures share one texture. Drawn in turn, turned and enlarged with bilinear sampling,
// each still shows only itself right up to its edge, as from a clamped texture of its own: nothing
// of its neighbour in the shared texture bleeds in, no transparent border thins the edge, and each
// is drawn from its own place there.
TEST_F(GlBackend, SmallPicturesDrawnInTurnKeepTheirOwnEdges) {
    e2e::TempFile redFile(".png"), blueFile(".png"), shot(".png");
    kit::core::Texture red = OpaquePicture(16, 16, false), blue = OpaquePicture(16, 16, false);
    for (size_t i = 0; i < red.rgba.size(); i += 4) {
        red.rgba[i] = 255, red.rgba[i + 1] = 0, red.rgba[i + 2] = 0;
        blue.rgba[i] = 0, blue.rgba[i + 1] = 0, blue.rgba[i + 2] = 255;
    }
    ASSERT_TRUE(kit::core::WritePngFile(redFile.Path(), red));
    ASSERT_TRUE(kit::core::WritePngFile(blueFile.Path(), blue));
    const int redImage = kit::LoadImage(redFile.Path()), blueImage = kit::LoadImage(blueFile.Path());
    ASSERT_GE(redImage, 0);
    ASSERT_GE(blueImage, 0);
    constexpr double kScale = 3.0, kAngle = 0.4;
    const int centres[4][2] = {{100, 100}, {200, 100}, {300, 100}, {400, 100}};
    kit::ClearScreen();
    for (int i = 0; i < 4; ++i)
        kit::DrawImageRotated(centres[i][0], centres[i][1], kScale, kAngle, i % 2 == 0 ? redImage : blueImage,
                              true);
    kit::DrawImage(100, 300, redImage, true);
    kit::DrawImage(116, 300, blueImage, true);
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    const float c = static_cast<float>(std::cos(kAngle)), s = static_cast<float>(std::sin(kAngle));
    const float half = 8.0f * static_cast<float>(kScale);
    for (int i = 0; i < 4; ++i) {
        const e2e::Rgb own = i % 2 == 0 ? e2e::Rgb{255, 0, 0} : e2e::Rgb{0, 0, 255};
        int inside = 0;
        for (int y = centres[i][1] - 40; y < centres[i][1] + 40; ++y) {
            for (int x = centres[i][0] - 40; x < centres[i][0] + 40; ++x) {
                // The pixel's centre in the sprite's own axes; a margin keeps off the edge's
                // rasterisation rule, and the pixels just inside the edge are the ones that tell.
                const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(centres[i][0]);
                const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(centres[i][1]);
                const float along = dx * c + dy * s, across = -dx * s + dy * c;
                const float depth = half - std::max(std::abs(along), std::abs(across));
                if (depth > 0.05f) {
                    ++inside;
                    ASSERT_TRUE(e2e::Near(picture.At(x, y), own, 0)) << i << " at " << x << "," << y;
                } else if (depth < -1.5f) {
                    ASSERT_TRUE(e2e::Near(picture.At(x, y), {10, 20, 30}, 0)) << i << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inside, 2000);
    }
    // Placed unturned, side by side: each picture exactly where it was put.
    EXPECT_TRUE(e2e::Near(picture.At(100, 300), {255, 0, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(115, 315), {255, 0, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(116, 300), {0, 0, 255}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(131, 315), {0, 0, 255}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(132, 300), {10, 20, 30}, 0));
}

TEST_F(GlBackend, SpheresAndTrianglesMeetInDepth) {
    e2e::TempFile shot(".png");
    kit::SetCamera({400, 300, 0}, {400, 300, 1000}, {0, 1, 0});
    kit::SetPerspective(14.0f * 3.14159265f / 180.0f);
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
    kit::ClearScreen();
    // Two spheres of radius 6 at z 410: a blue triangle at z 407 cuts the left one behind its front
    // surface, another at z 395 lies wholly in front of the right one.
    kit::DrawSphere3D({390, 300, 410}, 6, 32, kit::MakeColor(255, 0, 0), kit::MakeColor(0, 0, 0), true);
    kit::DrawSphere3D({410, 300, 410}, 6, 32, kit::MakeColor(255, 0, 0), kit::MakeColor(0, 0, 0), true);
    kit::DrawTriangle3D({340, 270, 407}, {400, 270, 407}, {400, 340, 407}, kit::MakeColor(0, 0, 255), true);
    kit::DrawTriangle3D({400, 270, 395}, {460, 270, 395}, {400, 340, 395}, kit::MakeColor(0, 0, 255), true);
    const kit::Vec3 left = kit::WorldToScreen({390, 300, 410}), right = kit::WorldToScreen({410, 300, 410});
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    const e2e::Rgb behind = picture.At(static_cast<int>(left.x), static_cast<int>(left.y));
    const e2e::Rgb inFront = picture.At(static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_GT(behind.r, 150) << "the sphere hides the triangle behind it: " << behind;
    EXPECT_EQ(behind.b, 0) << behind;
    EXPECT_TRUE(e2e::Near(inFront, {0, 0, 255}, 0)) << "the triangle in front hides the sphere: " << inFront;
}

// A filled sphere is a glossy ball: its middle keeps its own colour (no pixel lost to a rounding
// slip where it faces the eye), its edge carries a rim of a lighter tint of that colour rather than
// fading to dark, and a white highlight is a small crisp spot above and to the left of its middle.
TEST_F(GlBackend, ASphereIsAGlossyBall) {
    kit::SetCamera({400, 300, 0}, {400, 300, 1000}, {0, 1, 0});
    kit::SetPerspective(14.0f * 3.14159265f / 180.0f);
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
    const kit::Vec3 matte{370, 300, 600}, glossy{430, 300, 600};
    const struct {
        kit::Vec3 centre;
        kit::Color specular;
    } balls[] = {{matte, kit::MakeColor(0, 0, 0)}, {glossy, kit::MakeColor(255, 255, 255)}};
    e2e::TempFile shot(".png");
    kit::ClearScreen();
    for (const auto& ball : balls) {
        kit::DrawSphere3D(ball.centre, 12, 32, kit::MakeColor(220, 0, 0), ball.specular, true);
    }
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    const kit::Vec3 middle = kit::WorldToScreen(matte);
    const int cx = static_cast<int>(std::lround(middle.x)), cy = static_cast<int>(std::lround(middle.y));
    const int radius = static_cast<int>(kit::WorldToScreen({matte.x + 12, matte.y, matte.z}).x - middle.x);
    ASSERT_GT(radius, 40);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const e2e::Rgb p = picture.At(cx + dx, cy + dy);
            EXPECT_TRUE(p.r > 120 && p.g < 60 && p.b < 60) << "middle " << p;
        }
    }
    // Just inside the edge below and to the right, away from the light: a pure red ball's shading
    // alone keeps green and blue at 0 there; the rim mixes in white and stays red.
    const int in = radius - 3;
    const e2e::Rgb rim = picture.At(cx + in * 7 / 10, cy + in * 7 / 10);
    EXPECT_GT(rim.g, 12) << "rim " << rim;
    EXPECT_GT(rim.b, 12) << "rim " << rim;
    EXPECT_GT(rim.r, 2 * rim.g) << "rim " << rim;

    const kit::Vec3 shiny = kit::WorldToScreen(glossy);
    int white = 0, inside = 0;
    long sumX = 0, sumY = 0;
    for (int y = static_cast<int>(shiny.y) - radius; y <= static_cast<int>(shiny.y) + radius; ++y) {
        for (int x = static_cast<int>(shiny.x) - radius; x <= static_cast<int>(shiny.x) + radius; ++x) {
            const e2e::Rgb p = picture.At(x, y);
            inside += p.r > 60 ? 1 : 0;
            if (std::min({p.r, p.g, p.b}) > 235) {
                ++white;
                sumX += x;
                sumY += y;
            }
        }
    }
    ASSERT_GT(white, 0) << "no highlight";
    EXPECT_LT(white * 100, inside * 5) << white << " white pixels of " << inside;
    EXPECT_LT(static_cast<float>(sumX) / white, shiny.x - radius * 0.1f)
        << "the highlight is left of the middle";
    EXPECT_LT(static_cast<float>(sumY) / white, shiny.y - radius * 0.1f) << "and above it";
}

// A fading line keeps its colour and loses its opacity evenly along it: over the clear colour it
// is brightest at its start, darker along the way and gone at its end.
TEST_F(GlBackend, AFadingLineFadesToNothingAlongItself) {
    e2e::TempFile shot(".png");
    kit::SetCamera({400, 300, 0}, {400, 300, 1000}, {0, 1, 0});
    kit::SetPerspective(14.0f * 3.14159265f / 180.0f);
    kit::ClearScreen();
    const kit::Vec3 a{350, 290, 500}, b{450, 290, 500};
    kit::DrawLine3DFading(a, b, kit::MakeColor(0, 250, 250));
    kit::DrawLine3D({350, 310, 500}, {450, 310, 500}, kit::MakeColor(0, 250, 250));
    const kit::Vec3 from = kit::WorldToScreen(a), to = kit::WorldToScreen(b);
    const int y = static_cast<int>(from.y);
    const int solidY = static_cast<int>(kit::WorldToScreen({350, 310, 500}).y);
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    auto green = [&](int row, float share) {
        int best = 0;
        const int x = static_cast<int>(from.x + (to.x - from.x) * share);
        for (int dy = -1; dy <= 1; ++dy) {
            best = std::max(best, picture.At(x, row + dy).g);
        }
        return best;
    };
    EXPECT_GT(green(y, 0.02f), 220);
    EXPECT_NEAR(green(y, 0.5f), (250 + 20) / 2, 25) << "halfway, half the line over the clear colour";
    EXPECT_LT(green(y, 0.98f), 35);
    EXPECT_GT(green(solidY, 0.98f), 220) << "an ordinary line keeps its colour to its end";
}

// A cell of an off-screen image draws that rectangle of it; drawn turned and smoothed, it reads
// nothing of its neighbours when two clear pixels lie between them.
TEST_F(GlBackend, ACellDrawsItsRectangleOfTheImage) {
    e2e::TempFile shot(".png");
    const int screen = kit::MakeScreen(64, 20, true);
    ASSERT_GE(screen, 0);
    kit::SetDrawTarget(screen);
    kit::ClearScreen();
    kit::DrawBox(0, 0, 20, 20, kit::MakeColor(255, 0, 0), true);
    kit::DrawBox(22, 0, 42, 20, kit::MakeColor(0, 255, 0), true);
    kit::DrawBox(44, 0, 64, 20, kit::MakeColor(0, 0, 255), true);
    kit::SetDrawTarget(kit::kBackBuffer);
    const int green = kit::DeriveImage(screen, 22, 0, 20, 20);
    ASSERT_GE(green, 0);
    kit::ClearScreen();
    kit::DrawImage(100, 100, green, true);
    kit::DrawImageRotated(300, 300, 2.0, 0.3, green, true);
    kit::RequestScreenshot(shot.Path());
    kit::Flip();
    e2e::Picture picture;
    ASSERT_TRUE(picture.Load(shot.Path()));
    EXPECT_TRUE(e2e::Near(picture.At(100, 100), {0, 255, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(119, 119), {0, 255, 0}, 0));
    EXPECT_TRUE(e2e::Near(picture.At(120, 110), {10, 20, 30}, 0))
        << "the clear pixels and blue beside it stay out";
    EXPECT_TRUE(e2e::Near(picture.At(99, 110), {10, 20, 30}, 0))
        << "the clear pixels and red beside it stay out";
    EXPECT_TRUE(e2e::Near(picture.At(300, 300), {0, 255, 0}, 0));
    for (int y = 250; y < 350; ++y) {
        for (int x = 250; x < 350; ++x) {
            const e2e::Rgb p = picture.At(x, y);
            ASSERT_TRUE(p.r < 40 && p.b < 40) << "a neighbour's colour at " << x << "," << y << ": " << p;
        }
    }
}

} // namespace
