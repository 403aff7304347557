// Key and gamepad mapping.
#include "gl/InputDevices.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <utility>

namespace kit::gl {

namespace {

// Turns SDL keyboard and game controller input into the kit's keys, along two paths that share one
// open controller. Bound keys go through the scancode lists that SetBindings fills, while raw keys
// go straight through the fixed kRawKeys table. Each path has a polled side and a latched side,
// and the latches fill only when the caller passes events to KeepPress, KeepButtonPress and
// NotePress. ForgetPresses drops the bound keys' latches, but a raw latch lasts until
// RawKeyPressed reads it. The tables are indexed by enum value, so their order has to follow the
// enums.
constexpr std::array<SDL_Scancode, static_cast<size_t>(Key::Count)> kScancodes = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,  SDL_SCANCODE_DOWN,   SDL_SCANCODE_Z,
    SDL_SCANCODE_X,    SDL_SCANCODE_C,     SDL_SCANCODE_A,   SDL_SCANCODE_B,      SDL_SCANCODE_P,
    SDL_SCANCODE_O,    SDL_SCANCODE_F5,    SDL_SCANCODE_F6,  SDL_SCANCODE_ESCAPE, SDL_SCANCODE_KP_2,
    SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_8,  SDL_SCANCODE_KP_9};

// SDL reports an axis as -32768 to 32767, so only the negative end reaches this value.
constexpr int kStickTravel = 32768; // the stick's full travel either way

// Each raw key's keyboard keys, and its gamepad button (SDL_CONTROLLER_BUTTON_INVALID: none).
struct RawKeySource {
    SDL_Scancode scancode;
    SDL_Scancode alsoScancode;
    SDL_GameControllerButton button;
};
// A row's position is its RawKey value: swapping two rows still compiles but swaps the two keys.
constexpr RawKeySource kRawKeys[] = {
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_PERIOD, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_COMMA, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_X, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_T, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_START},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_CONTROLLER_BUTTON_B},
};
// RawKeyDown and NotePress index the table up to RawKey::Count, so a RawKey added without a row
// must stop the build. The order of the rows is not checked.
static_assert(sizeof kRawKeys / sizeof kRawKeys[0] == static_cast<size_t>(RawKey::Count));
// The key each gamepad button stands for; Key::Count for the buttons the game does not use.
Key KeyOfButton(int button) {
    // GamepadDown holds the same mapping for polled buttons. Change both together, or a short tap
    // and a held button would act as different keys.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Z;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::X;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::C;
    case SDL_CONTROLLER_BUTTON_START:
        return Key::P;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key::A;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key::B;
    default:
        return Key::Count;
    }
}

} // namespace

int InputDevices::ScancodeFor(const std::string& name) {
    // An empty name is answered here, since SDL treats it as an invalid parameter and sets its
    // error.
    return name.empty() ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromName(name.c_str());
}

InputDevices::~InputDevices() {
    Close();
}

void InputDevices::Open(const std::vector<KeyBinding>& bindings, int deadZonePercent) {
    // Bindings and dead zone are set before SDL is asked for controllers, so the keyboard lists
    // are filled even when the subsystem fails to start.
    SetBindings(bindings);
    SetDeadZone(deadZonePercent);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    RefreshGamepad();
}

void InputDevices::SetBindings(const std::vector<KeyBinding>& bindings) {
    // Every key goes back to its default first, so a key left out of the bindings loses whatever
    // an earlier call gave it.
    for (size_t i = 0; i < scancodes_.size(); ++i)
        scancodes_[i] = {kScancodes[i]};
    for (const KeyBinding& binding : bindings) {
        const size_t index = static_cast<size_t>(binding.key);
        if (index >= scancodes_.size()) continue;
        // A binding replaces the default instead of adding to it. If none of its names is known,
        // the key is left with no keyboard key; if a key is bound twice, the later binding wins.
        scancodes_[index].clear();
        for (const std::string& name : binding.names) {
            if (const int scancode = ScancodeFor(name); scancode != SDL_SCANCODE_UNKNOWN)
                scancodes_[index].push_back(scancode);
        }
    }
}

void InputDevices::SetDeadZone(int deadZonePercent) {
    // Multiplying before dividing keeps the integer result exact enough: 25 gives 32768 * 25 / 100
    // = 8192, and 50 gives 16384, the field's initial value. Out of range input is clamped, so 150
    // acts as 100.
    stickThreshold_ = kStickTravel * std::clamp(deadZonePercent, 0, 100) / 100;
}

void InputDevices::Close() {
    // The controller is closed while its subsystem still runs, and the pointer is cleared so that
    // the destructor can follow an explicit Close without closing it again.
    if (gamepad_ != nullptr) SDL_GameControllerClose(gamepad_);
    gamepad_ = nullptr;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputDevices::RefreshGamepad() {
    // A controller that is still attached is kept, so plugging in a second one doesn't take over.
    if (gamepad_ != nullptr && SDL_GameControllerGetAttached(gamepad_)) return;
    if (gamepad_ != nullptr) SDL_GameControllerClose(gamepad_);
    gamepad_ = nullptr;
    // The first controller that opens wins; one that fails to open leaves the pointer null and the
    // search goes on. With none left, gamepad_ stays null and only the keyboard answers.
    for (int i = 0; i < SDL_NumJoysticks() && gamepad_ == nullptr; ++i) {
        if (SDL_IsGameController(i)) gamepad_ = SDL_GameControllerOpen(i);
    }
}

void InputDevices::KeepPress(int scancode) {
    // Later presses don't replace the name until ForgetPresses clears it. SDL returns an empty
    // string for a key without a name, so the next named key can still take the place.
    if (firstPressed_.empty()) firstPressed_ = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    for (size_t i = 0; i < scancodes_.size(); ++i) {
        const std::vector<int>& keys = scancodes_[i];
        // One scancode may be bound to several keys, and each gets its bit. The mask has 32 bits,
        // so a Key index must stay below 32.
        if (std::find(keys.begin(), keys.end(), scancode) != keys.end()) pressed_ |= 1u << i;
    }
}

void InputDevices::KeepButtonPress(int button) {
    const Key key = KeyOfButton(button);
    // Button presses leave firstPressed_ alone, which holds keyboard names only.
    if (key != Key::Count) pressed_ |= 1u << static_cast<int>(key);
}

bool InputDevices::KeyDown(Key key) const {
    const size_t index = static_cast<size_t>(key);
    if (index >= scancodes_.size()) return false;
    if ((pressed_ >> index) & 1u) return true;
    // SDL owns this array and updates it as events are pumped; it is indexed by scancode, not by
    // key code.
    const Uint8* keyboard = SDL_GetKeyboardState(nullptr);
    if (keyboard != nullptr) {
        for (const int scancode : scancodes_[index]) {
            if (keyboard[scancode] != 0) return true;
        }
    }
    return GamepadDown(key);
}

// Reads only the current state: a press already released again shows up in RawKeyPressed, not
// here.
bool InputDevices::RawKeyDown(RawKey key) const {
    const size_t index = static_cast<size_t>(key);
    if (index >= static_cast<size_t>(RawKey::Count)) return false;
    const RawKeySource& source = kRawKeys[index];
    const Uint8* keyboard = SDL_GetKeyboardState(nullptr);
    if (keyboard != nullptr) {
        for (const SDL_Scancode scancode : {source.scancode, source.alsoScancode}) {
            if (scancode != SDL_SCANCODE_UNKNOWN && keyboard[scancode] != 0) return true;
        }
    }
    return gamepad_ != nullptr && source.button != SDL_CONTROLLER_BUTTON_INVALID &&
           SDL_GameControllerGetButton(gamepad_, source.button) != 0;
}

void InputDevices::NotePress(const SDL_Event& event) {
    // Auto-repeat is filtered out, so holding a key latches one press.
    const bool key = event.type == SDL_KEYDOWN && event.key.repeat == 0;
    const bool button = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (!key && !button) return;
    for (size_t i = 0; i < rawPressed_.size(); ++i) {
        const RawKeySource& source = kRawKeys[i];
        // An event for a key SDL can't identify carries SDL_SCANCODE_UNKNOWN, which would
        // otherwise match the unused slot of nearly every row.
        if (key && event.key.keysym.scancode != SDL_SCANCODE_UNKNOWN &&
            (event.key.keysym.scancode == source.scancode ||
             event.key.keysym.scancode == source.alsoScancode))
            rawPressed_[i] = true;
        if (button && source.button != SDL_CONTROLLER_BUTTON_INVALID && event.cbutton.button == source.button)
            rawPressed_[i] = true;
    }
}

bool InputDevices::RawKeyPressed(RawKey key) {
    const size_t index = static_cast<size_t>(key);
    if (index >= rawPressed_.size()) return false;
    // Reading clears the latch, so a press is reported once, and several presses between two reads
    // count as one.
    return std::exchange(rawPressed_[index], false);
}

bool InputDevices::GamepadDown(Key key) const {
    // StickPast uses gamepad_ without a check of its own and relies on this one.
    if (gamepad_ == nullptr) return false;
    auto button = [this](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(gamepad_, b) != 0;
    };
    switch (key) {
    case Key::Left:
        return button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || StickPast(SDL_CONTROLLER_AXIS_LEFTX, -1);
    case Key::Right:
        return button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || StickPast(SDL_CONTROLLER_AXIS_LEFTX, 1);
    case Key::Up:
        // SDL's vertical axis grows downwards, so up is the negative direction.
        return button(SDL_CONTROLLER_BUTTON_DPAD_UP) || StickPast(SDL_CONTROLLER_AXIS_LEFTY, -1);
    case Key::Down:
        return button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || StickPast(SDL_CONTROLLER_AXIS_LEFTY, 1);
    case Key::Z:
        return button(SDL_CONTROLLER_BUTTON_A);
    case Key::X:
        return button(SDL_CONTROLLER_BUTTON_B);
    case Key::C:
        return button(SDL_CONTROLLER_BUTTON_X) || button(SDL_CONTROLLER_BUTTON_Y);
    case Key::P:
        return button(SDL_CONTROLLER_BUTTON_START);
    case Key::A:
        return button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    case Key::B:
        return button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    default:
        return false;
    }
}

// Past the dead zone in the direction `sign`; a dead zone of 100 % leaves the stick dead.
bool InputDevices::StickPast(int axis, int sign) const {
    const int value = SDL_GameControllerGetAxis(gamepad_, static_cast<SDL_GameControllerAxis>(axis));
    // With a dead zone of 50 the threshold is 16384: a left push of -20000 with sign -1 gives
    // 20000 and counts, while -16384 just misses. With 0, any movement off centre counts.
    return sign * value > stickThreshold_ && stickThreshold_ < kStickTravel;
}

} // namespace kit::gl
