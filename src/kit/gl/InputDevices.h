// Keyboard and gamepad state for the kit's keys. Each key answers to its keyboard keys (its own by
// default, or the player's bindings); a gamepad's d-pad and left stick act as the arrows, A = Z,
// B = X, X or Y = C, Start = P, the shoulder buttons A and B. Raw keys are fixed keyboard keys and
// gamepad buttons, unbound.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit.h"

struct _SDL_GameController;
union SDL_Event;

namespace kit::gl {

class InputDevices {
public:
    InputDevices() = default;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    ~InputDevices();

    // The scancode of a keyboard key's name, 0 when no key has it.
    static int ScancodeFor(const std::string& name);

    void Open(const std::vector<KeyBinding>& bindings, int deadZonePercent);
    void Close();
    void SetBindings(const std::vector<KeyBinding>& bindings);
    void SetDeadZone(int deadZonePercent);
    // Called for SDL's controller added/removed events.
    void RefreshGamepad();
    // A key is down while it is held, and also for the frame after a press already released again:
    // a tap shorter than a frame is still one press. The presses are kept from SDL's key-down and
    // button-down events until the next frame's events are handled.
    bool KeyDown(Key key) const;
    bool RawKeyDown(RawKey key) const;
    // A press of a raw key's key or button, from the event that told of it.
    void NotePress(const SDL_Event& event);
    bool RawKeyPressed(RawKey key);
    void KeepPress(int scancode);
    void KeepButtonPress(int button);
    void ForgetPresses() {
        pressed_ = 0;
        firstPressed_.clear();
    }
    // The name of the first keyboard key pressed since the presses were last forgotten.
    const std::string& FirstPressed() const { return firstPressed_; }

private:
    bool GamepadDown(Key key) const;
    bool StickPast(int axis, int sign) const;

    _SDL_GameController* gamepad_ = nullptr;
    std::array<std::vector<int>, static_cast<size_t>(Key::Count)> scancodes_;
    int stickThreshold_ = 16384;
    std::array<bool, static_cast<size_t>(RawKey::Count)> rawPressed_{};
    uint32_t pressed_ = 0; // bit i: Key i was pressed since the last frame
    std::string firstPressed_;
};

} // namespace kit::gl
