// The start dialog in a real window, driven by key and mouse events queued while it runs.
#include <SDL.h>

#include <vector>

#include "E2eSupport.h"
#include "kit.h"

namespace {

const kit::StartDialogText kText{"Zentrova",         "画面設定", "フルスクリーンモード",
                                 "ウィンドウモード", "スタート", "終了"};

// The event is zeroed first, so window id, modifiers and repeat count stay 0. Both the key code
// and the scancode are filled in, whichever of the two the receiver reads.
SDL_Event KeyPress(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

// Only the press is sent, with no release after it, so a case relies on the dialog acting on
// button down. The position is in the window's own coordinates.
SDL_Event Click(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// This is the close request of a single window, not SDL_QUIT.
SDL_Event CloseBox() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

// Queues the events once the dialog has its event queue; SDL's timer thread calls this.
Uint32 QueueWhenOpen(Uint32 interval, void* param) {
    // Handing the interval back makes SDL call again after the same delay, so this polls every 20
    // ms until the dialog has started video.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return interval;
    for (SDL_Event event : *static_cast<std::vector<SDL_Event>*>(param))
        SDL_PushEvent(&event);
    // Zero cancels the timer, so the events are queued once; a repeat would press the same keys
    // again.
    return 0;
}

// A result of 1 means start and 0 means exit. For windowMode, 1 is windowed and 0 is full screen;
// the exit cases carry -1 as a filler.
struct DialogCase {
    const char* name;
    std::vector<SDL_Event> events;
    int result;
    int windowMode; // checked only when the result is 1
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const DialogCase& dialogCase, std::ostream* out) {
    *out << dialogCase.name;
}

class StartDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(StartDialog, AnswersThePlayersChoice) {
    // Only the timer is started here. Video must stay off until the dialog starts it, because that
    // is the signal QueueWhenOpen waits for.
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    std::vector<SDL_Event> events = GetParam().events;
    // The timer has to be set before RunStartDialog, which doesn't return until a choice is made.
    // It holds a pointer to the local vector, so it is removed before the vector goes out of
    // scope.
    const SDL_TimerID timer = SDL_AddTimer(20, QueueWhenOpen, &events);
    int windowMode = -1;
    const int result = kit::RunStartDialog(kText, &windowMode);
    SDL_RemoveTimer(timer);
    // Shutting video down as well lets the next case's timer wait for its own dialog.
    SDL_Quit();
    EXPECT_EQ(result, GetParam().result);
    if (GetParam().result == 1) {
        EXPECT_EQ(windowMode, GetParam().windowMode);
    }
}

// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartDialog,
    ::testing::Values(DialogCase{"EnterStartsWindowed", {KeyPress(SDLK_RETURN)}, 1, 1},
                      DialogCase{"EscapeExits", {KeyPress(SDLK_ESCAPE)}, 0, -1},
                      DialogCase{"CloseBoxExits", {CloseBox()}, 0, -1},
                      // Focus starts on the start button: Tab, Tab reaches the full-screen radio button.
                      DialogCase{"SpaceChoosesFullScreen",
                                 {KeyPress(SDLK_TAB), KeyPress(SDLK_TAB), KeyPress(SDLK_SPACE),
                                  KeyPress(SDLK_RETURN)},
                                 1,
                                 0},
                      DialogCase{"WindowAgainAfterFullScreen",
                                 {KeyPress(SDLK_TAB), KeyPress(SDLK_TAB), KeyPress(SDLK_SPACE),
                                  KeyPress(SDLK_DOWN), KeyPress(SDLK_SPACE), KeyPress(SDLK_RETURN)},
                                 1,
                                 1},
                      DialogCase{"MouseChoosesFullScreenThenStart", {Click(90, 70), Click(90, 160)}, 1, 0},
                      DialogCase{"MouseExit", {Click(200, 160)}, 0, -1}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
