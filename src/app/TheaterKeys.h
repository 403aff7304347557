// The theater's controls, read from the devices once a displayed frame: each press is acted on
// once, however short it was, and never again while the key is held.
#pragma once

#include <array>
#include <functional>

#include "kit/kit.h"

class CTheaterKeys {
public:
    enum class ECommand {
        PlayPause, // Space, P (Start)
        FrameOn,   // . (right shoulder)
        FrameBack, // , (left shoulder)
        Faster,    // Up (d-pad)
        Slower,    // Down (d-pad)
        SeekOn,    // Right (d-pad); with Shift a minute
        SeekBack,  // Left (d-pad); with Shift a minute
        NextMark,  // PageDown
        PrevMark,  // PageUp
        Start,     // Home
        Leave,     // X (B)
        Keys,      // T: the keys-held overlay
        Count
    };

    // `pressed` says whether a raw key was pressed since it was last asked, `held` whether it is down
    // now; the devices' own by default.
    explicit CTheaterKeys(std::function<bool(kit::RawKey)> pressed = kit::RawKeyPressed,
                          std::function<bool(kit::RawKey)> held = kit::RawKeyDown);
    // Reads every key once; what was pressed before the first read is not acted on.
    void Read();
    bool Pressed(ECommand command) const { return pressed_[static_cast<size_t>(command)]; }
    bool AnyPressed() const;
    // Shift was held with the press: a seek goes a minute instead of ten seconds.
    bool Long() const { return shift_; }

private:
    std::function<bool(kit::RawKey)> wasPressed_;
    std::function<bool(kit::RawKey)> held_;
    bool first_ = true;
    std::array<bool, static_cast<size_t>(ECommand::Count)> pressed_{};
    bool shift_ = false;
};
