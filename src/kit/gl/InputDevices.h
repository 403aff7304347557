// Keyboard and gamepad state for the kit's keys. A gamepad's d-pad and left stick act as the
// arrows, A = Z, B = X, X or Y = C, Start = P, the shoulder buttons A and B.
#pragma once

#include "kit.h"

struct _SDL_GameController;

namespace kit::gl {

class InputDevices {
public:
    InputDevices() = default;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    ~InputDevices();

    void Open();
    void Close();
    // Called for SDL's controller added/removed events.
    void RefreshGamepad();
    bool KeyDown(Key key) const;

private:
    bool GamepadDown(Key key) const;
    _SDL_GameController* gamepad_ = nullptr;
};

} // namespace kit::gl
