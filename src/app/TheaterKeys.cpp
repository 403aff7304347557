// Which keys and buttons give each command.
#include "app/TheaterKeys.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using ECommand = CTheaterKeys::ECommand;
using kit::RawKey;

// Turns raw key presses into commands through one table of bindings. Read asks the two device
// functions about the keys, then sets a command when a key bound to it went down. Pressed,
// AnyPressed and Long answer from what the last Read stored, so Read comes first in each displayed
// frame.
struct Binding {
    ECommand command;
    std::initializer_list<RawKey> keys;
};

const Binding kBindings[] = {
    {ECommand::PlayPause, {RawKey::Space, RawKey::P, RawKey::PadStart}},
    {ECommand::FrameOn, {RawKey::Period, RawKey::PadRightShoulder}},
    {ECommand::FrameBack, {RawKey::Comma, RawKey::PadLeftShoulder}},
    {ECommand::Faster, {RawKey::Up, RawKey::PadUp}},
    {ECommand::Slower, {RawKey::Down, RawKey::PadDown}},
    {ECommand::SeekOn, {RawKey::Right, RawKey::PadRight}},
    {ECommand::SeekBack, {RawKey::Left, RawKey::PadLeft}},
    {ECommand::NextMark, {RawKey::PageDown}},
    {ECommand::PrevMark, {RawKey::PageUp}},
    {ECommand::Start, {RawKey::Home}},
    {ECommand::Leave, {RawKey::X, RawKey::PadB}},
    {ECommand::Keys, {RawKey::T}},
};

} // namespace

CTheaterKeys::CTheaterKeys(std::function<bool(kit::RawKey)> pressed, std::function<bool(kit::RawKey)> held)
    : wasPressed_(std::move(pressed)), held_(std::move(held)) {}

void CTheaterKeys::Read() {
    std::array<bool, static_cast<size_t>(RawKey::Count)> went{};
    for (size_t i = 0; i < went.size(); ++i) {
        // The key is asked before first_ is looked at, so the first read still uses up presses
        // made earlier; the other way round they would surface on the second.
        went[i] = wasPressed_(static_cast<RawKey>(i)) && !first_;
    }
    first_ = false;
    pressed_.fill(false);
    for (const Binding& binding : kBindings) {
        for (const RawKey key : binding.keys) {
            // Or-ed in, since a second key bound to the command that wasn't pressed must not erase
            // the first.
            pressed_[static_cast<size_t>(binding.command)] |= went[static_cast<size_t>(key)];
        }
    }
    shift_ = held_(RawKey::Shift);
}

bool CTheaterKeys::AnyPressed() const {
    return std::any_of(pressed_.begin(), pressed_.end(), [](bool pressed) { return pressed; });
}
