// The kit's keys from the devices in a real window: a gamepad plugged in, out and in again, the
// stick's dead zone, keyboard keys bound by the player, and the raw keys the theater reads.
#include <SDL.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "E2eSupport.h"
#include "VirtualGamepad.h"
#include "kit.h"

namespace {

class Input : public ::testing::Test {
protected:
    // A loaded X server can be slow to take a new connection right after the last one closed;
    // a window opened again a moment later is no test of the kit.
    void Start(kit::Config config) {
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            if (attempt > 0) SDL_Delay(200);
            started_ = kit::Init(config) == 0;
        }
        ASSERT_TRUE(started_);
    }
    void TearDown() override {
        pad_.Unplug();
        if (started_) kit::End();
    }
    // The devices' events reach the kit as they do between frames.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            kit::ProcessMessages();
            kit::Flip();
        }
    }

    e2e::VirtualGamepad pad_;
    bool started_ = false;
};

TEST_F(Input, AGamepadWorksWhenPluggedInAndAgainAfterBeingPulledOut) {
    Start(kit::Config{});
    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Settle();
    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, -100);
    pad_.Button(SDL_CONTROLLER_BUTTON_A, true);
    Settle();
    EXPECT_TRUE(kit::KeyDown(kit::Key::Left));
    EXPECT_TRUE(kit::KeyDown(kit::Key::Z));
    EXPECT_FALSE(kit::KeyDown(kit::Key::Right));

    pad_.Unplug();
    Settle();
    EXPECT_FALSE(kit::KeyDown(kit::Key::Left)) << "a pulled-out pad holds no keys";
    EXPECT_FALSE(kit::KeyDown(kit::Key::Z));

    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Settle();
    const struct {
        SDL_GameControllerButton button;
        kit::Key key;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_B, kit::Key::X},
        {SDL_CONTROLLER_BUTTON_X, kit::Key::C},
        {SDL_CONTROLLER_BUTTON_Y, kit::Key::C},
        {SDL_CONTROLLER_BUTTON_START, kit::Key::P},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kit::Key::A},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kit::Key::B},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kit::Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kit::Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kit::Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kit::Key::Right},
    };
    for (const auto& b : buttons) {
        pad_.Button(b.button, true);
        Settle();
        EXPECT_TRUE(kit::KeyDown(b.key)) << kit::KeyName(b.key);
        pad_.Button(b.button, false);
        Settle();
        EXPECT_FALSE(kit::KeyDown(b.key)) << kit::KeyName(b.key);
    }
}

TEST_F(Input, TheStickCountsPastTheDeadZone) {
    const struct {
        int deadZone;
        std::vector<std::pair<int, bool>> pushes; // percent of the stick's travel, and pressed
    } cases[] = {
        {50, {{40, false}, {60, true}}},
        {30, {{25, false}, {40, true}}},
        {90, {{85, false}, {95, true}}},
    };
    for (const auto& c : cases) {
        kit::Config config;
        config.gamepadDeadZone = c.deadZone;
        Start(config);
        ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
        Settle();
        for (const auto& [stick, pressed] : c.pushes) {
            SCOPED_TRACE(::testing::Message() << "dead zone " << c.deadZone << ", stick " << stick);
            pad_.Stick(SDL_CONTROLLER_AXIS_LEFTY, stick);
            pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, -stick);
            Settle();
            EXPECT_EQ(kit::KeyDown(kit::Key::Down), pressed);
            EXPECT_EQ(kit::KeyDown(kit::Key::Left), pressed);
            EXPECT_FALSE(kit::KeyDown(kit::Key::Up));
        }
        pad_.Unplug();
        kit::End();
        started_ = false;
    }
}

// SDL keeps the keyboard's state in an array of its own, which a key press sets; the test sets it
// the same way, so only the kit's reading of it is under test.
void HoldScancodes(std::initializer_list<SDL_Scancode> scancodes) {
    int count = 0;
    Uint8* state = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
    for (int i = 0; i < count; ++i)
        state[i] = 0;
    for (SDL_Scancode scancode : scancodes)
        state[scancode] = 1;
}

TEST_F(Input, BoundKeyboardKeysReplaceTheDefaultOnes) {
    kit::Config config;
    config.keyBindings = {{kit::Key::Z, {"Space", "return"}}, {kit::Key::Left, {"A"}}};
    Start(config);
    const struct {
        std::initializer_list<SDL_Scancode> held;
        kit::Key key;
        bool down;
    } cases[] = {
        {{SDL_SCANCODE_SPACE}, kit::Key::Z, true},    {{SDL_SCANCODE_RETURN}, kit::Key::Z, true},
        {{SDL_SCANCODE_Z}, kit::Key::Z, false},       {{SDL_SCANCODE_A}, kit::Key::Left, true},
        {{SDL_SCANCODE_LEFT}, kit::Key::Left, false}, {{SDL_SCANCODE_A}, kit::Key::A, true},
        {{SDL_SCANCODE_X}, kit::Key::X, true},        {{SDL_SCANCODE_ESCAPE}, kit::Key::Escape, true},
    };
    for (const auto& c : cases) {
        HoldScancodes(c.held);
        EXPECT_EQ(kit::KeyDown(c.key), c.down) << kit::KeyName(c.key) << " from " << *c.held.begin();
    }
    HoldScancodes({});
}

// The raw keys answer to their own keys whatever the player bound and whatever a replay holds: the
// theater reads them while the game's keys come from the recording.
TEST_F(Input, RawKeysAreTheirOwnKeysUnboundAndNotOverridden) {
    kit::Config config;
    config.keyBindings = {{kit::Key::Z, {"Space"}}, {kit::Key::X, {"T"}}};
    Start(config);
    kit::SetKeyOverride(true);
    kit::SetOverrideKeys(0);
    const struct {
        SDL_Scancode held;
        kit::RawKey key;
    } keys[] = {
        {SDL_SCANCODE_SPACE, kit::RawKey::Space},   {SDL_SCANCODE_P, kit::RawKey::P},
        {SDL_SCANCODE_PERIOD, kit::RawKey::Period}, {SDL_SCANCODE_COMMA, kit::RawKey::Comma},
        {SDL_SCANCODE_UP, kit::RawKey::Up},         {SDL_SCANCODE_DOWN, kit::RawKey::Down},
        {SDL_SCANCODE_LEFT, kit::RawKey::Left},     {SDL_SCANCODE_RIGHT, kit::RawKey::Right},
        {SDL_SCANCODE_LSHIFT, kit::RawKey::Shift},  {SDL_SCANCODE_RSHIFT, kit::RawKey::Shift},
        {SDL_SCANCODE_PAGEUP, kit::RawKey::PageUp}, {SDL_SCANCODE_PAGEDOWN, kit::RawKey::PageDown},
        {SDL_SCANCODE_HOME, kit::RawKey::Home},     {SDL_SCANCODE_X, kit::RawKey::X},
        {SDL_SCANCODE_T, kit::RawKey::T},
    };
    for (const auto& k : keys) {
        HoldScancodes({k.held});
        for (int other = 0; other < static_cast<int>(kit::RawKey::Count); ++other) {
            const auto raw = static_cast<kit::RawKey>(other);
            EXPECT_EQ(kit::RawKeyDown(raw), raw == k.key)
                << "raw key " << other << " with scancode " << k.held;
        }
    }
    HoldScancodes({SDL_SCANCODE_SPACE});
    EXPECT_FALSE(kit::KeyDown(kit::Key::Z)) << "the game's keys still come from the override";
    HoldScancodes({});
    kit::SetKeyOverride(false);

    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Settle();
    const struct {
        SDL_GameControllerButton button;
        kit::RawKey key;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_START, kit::RawKey::PadStart},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kit::RawKey::PadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kit::RawKey::PadRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kit::RawKey::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kit::RawKey::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kit::RawKey::PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kit::RawKey::PadRight},
        {SDL_CONTROLLER_BUTTON_B, kit::RawKey::PadB},
    };
    for (const auto& b : buttons) {
        pad_.Button(b.button, true);
        Settle();
        EXPECT_TRUE(kit::RawKeyDown(b.key)) << "button " << b.button;
        pad_.Button(b.button, false);
        Settle();
        EXPECT_FALSE(kit::RawKeyDown(b.key)) << "button " << b.button;
    }
    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, -100);
    Settle();
    EXPECT_FALSE(kit::RawKeyDown(kit::RawKey::PadLeft)) << "the stick is not the d-pad";
    EXPECT_FALSE(kit::RawKeyDown(kit::RawKey::Left)) << "nor the keyboard";
}

// A raw key tapped between two reads is pressed once, even when it is up again by the time the
// events are handled; a key's own repeat is no new press.
TEST_F(Input, ARawKeyTappedBetweenTwoReadsIsPressedOnce) {
    Start(kit::Config{});
    auto send = [](Uint32 type, SDL_Scancode scancode, Uint8 repeat) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    send(SDL_KEYDOWN, SDL_SCANCODE_T, 0);
    send(SDL_KEYUP, SDL_SCANCODE_T, 0);
    send(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, 0);
    kit::ProcessMessages();
    EXPECT_FALSE(kit::RawKeyDown(kit::RawKey::T));
    EXPECT_TRUE(kit::RawKeyPressed(kit::RawKey::T));
    EXPECT_FALSE(kit::RawKeyPressed(kit::RawKey::T)) << "once";
    EXPECT_TRUE(kit::RawKeyPressed(kit::RawKey::Shift));
    EXPECT_FALSE(kit::RawKeyPressed(kit::RawKey::Home));
    send(SDL_KEYDOWN, SDL_SCANCODE_T, 1);
    kit::ProcessMessages();
    EXPECT_FALSE(kit::RawKeyPressed(kit::RawKey::T)) << "a repeat";

    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Settle();
    pad_.Button(SDL_CONTROLLER_BUTTON_START, true);
    Settle();
    pad_.Button(SDL_CONTROLLER_BUTTON_START, false);
    Settle();
    EXPECT_TRUE(kit::RawKeyPressed(kit::RawKey::PadStart)) << "pressed and let go since the last read";
    EXPECT_FALSE(kit::RawKeyPressed(kit::RawKey::PadStart));
    EXPECT_FALSE(kit::RawKeyPressed(kit::RawKey::PadB));
}

// A real key tapped through the X server (xdotool, with no time between press and release) reaches
// the window between two frames, press and release together. The next frame sees the key down,
// also in the keys a recording keeps, and the frame after sees it up: one press, for every key.
TEST_F(Input, EveryKeyTappedBetweenTwoFramesIsDownForOneFrame) {
    kit::Config config;
    config.keyBindings = {{kit::Key::C, {"Space", "C"}}};
    Start(config);
    Settle();
    const struct {
        kit::Key key;
        const char* keysym;
    } taps[] = {
        {kit::Key::Left, "Left"},    {kit::Key::Right, "Right"},  {kit::Key::Up, "Up"},
        {kit::Key::Down, "Down"},    {kit::Key::Z, "z"},          {kit::Key::X, "x"},
        {kit::Key::C, "c"},          {kit::Key::C, "space"},      {kit::Key::A, "a"},
        {kit::Key::B, "b"},          {kit::Key::P, "p"},          {kit::Key::O, "o"},
        {kit::Key::F5, "F5"},        {kit::Key::F6, "F6"},        {kit::Key::Escape, "Escape"},
        {kit::Key::Keypad2, "KP_2"}, {kit::Key::Keypad3, "KP_3"}, {kit::Key::Keypad8, "KP_8"},
        {kit::Key::Keypad9, "KP_9"},
    };
    const uint32_t noKeys = kit::DeviceKeys();
    ASSERT_EQ(noKeys, 0u);
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.keysym);
        ASSERT_EQ(e2e::Run(std::string("xdotool key --delay 0 ") + tap.keysym).exitCode, 0);
        bool down = false;
        for (int frame = 0; frame < 200 && !down; ++frame) {
            SDL_Delay(5);
            kit::ProcessMessages();
            down = kit::KeyDown(tap.key);
        }
        EXPECT_TRUE(down) << "the tap was never seen";
        EXPECT_EQ(kit::DeviceKeys(), down ? 1u << static_cast<int>(tap.key) : 0u);
        kit::Flip();
        kit::ProcessMessages();
        EXPECT_FALSE(kit::KeyDown(tap.key)) << "still down a frame later";
    }
}

// A key pressed through the X server is named for one frame, by the name a binding takes; the
// first of two pressed together.
TEST_F(Input, TheKeyPressedSinceTheLastFrameIsNamed) {
    Start(kit::Config{});
    Settle();
    const struct {
        const char* keysym;
        const char* name;
    } taps[] = {{"w", "W"}, {"space", "Space"}, {"Shift_L", "Left Shift"}, {"z x", "Z"}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.keysym);
        EXPECT_EQ(kit::KeyPressedName(), "");
        ASSERT_EQ(e2e::Run(std::string("xdotool key --delay 0 ") + tap.keysym).exitCode, 0);
        std::string name;
        for (int frame = 0; frame < 200 && name.empty(); ++frame) {
            SDL_Delay(5);
            kit::ProcessMessages();
            name = kit::KeyPressedName();
        }
        EXPECT_EQ(name, tap.name);
        EXPECT_TRUE(kit::KeyboardKeyKnown(name));
        kit::Flip();
        kit::ProcessMessages();
        EXPECT_EQ(kit::KeyPressedName(), "") << "still named a frame later";
    }
}

// Bindings and the dead zone the player changes while the game runs apply from the next read.
TEST_F(Input, BindingsAndTheDeadZoneChangeWhileRunning) {
    Start(kit::Config{});
    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Settle();
    kit::SetKeyBindings({{kit::Key::Z, {"Space"}}});
    HoldScancodes({SDL_SCANCODE_SPACE});
    EXPECT_TRUE(kit::KeyDown(kit::Key::Z));
    HoldScancodes({SDL_SCANCODE_Z});
    EXPECT_FALSE(kit::KeyDown(kit::Key::Z));
    kit::SetKeyBindings({});
    EXPECT_TRUE(kit::KeyDown(kit::Key::Z)) << "no binding: the key's own again";
    HoldScancodes({});

    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, 40);
    Settle();
    EXPECT_FALSE(kit::KeyDown(kit::Key::Right)) << "inside the default dead zone of 50 %";
    kit::SetGamepadDeadZone(30);
    EXPECT_TRUE(kit::KeyDown(kit::Key::Right));
    kit::SetGamepadDeadZone(50);
    EXPECT_FALSE(kit::KeyDown(kit::Key::Right));
}

TEST(KeyboardKeys, NamesAreSdlsInAnyCase) {
    for (const char* name : {"Space", "space", "Left Shift", "Return", "W", "Keypad 8", "F11"})
        EXPECT_TRUE(kit::KeyboardKeyKnown(name)) << name;
    for (const char* name : {"", "Jump", "Shift Left", "F99"})
        EXPECT_FALSE(kit::KeyboardKeyKnown(name)) << name;
}

} // namespace
