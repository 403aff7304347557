// The gl backend in this process: start-up failure, window close, flip pacing and screenshots.
#include <SDL.h>

#include <algorithm>
#include <atomic>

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

TEST_F(GlBackend, FlipsAreHeldToTheRefreshRate) {
    SDL_DisplayMode mode{};
    const int refresh =
        SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    constexpr int kFlips = 30;
    kit::Flip();
    const int64_t start = kit::NowMicros();
    for (int i = 0; i < kFlips; ++i)
        kit::Flip();
    const int64_t elapsed = kit::NowMicros() - start;
    // Only a floor: a busy machine may be slower, but never may the flips outrun the display.
    EXPECT_GE(elapsed, static_cast<int64_t>(kFlips) * 1000000 / refresh * 9 / 10);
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

} // namespace
