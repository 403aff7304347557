// A recorded run read back: which keys were held on every frame, and the world hashes the run
// passed through, so a replay that drifts from its recording stops where the drift starts.
//
// The file is text:
//   zentrova-replay 1
//   frame-time 0.0168
//   FRAME KEY KEY ...      whenever the set of held keys changes (no keys: the frame alone)
//   check FRAME HASH       every 60 frames, HASH in 16 hex digits
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CReplay {
public:
    static constexpr int kVersion = 1;

    // Reads a replay; false with a one-line message ("FILE:LINE: what is wrong") in `error`.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    // The keys held on `frame` (a bit per kit::Key).
    uint32_t KeysAt(int frame) const;
    // The recorded hash of `frame`, if the recording checked it.
    std::optional<uint64_t> CheckAt(int frame) const;
    float FrameTime() const { return frameTime; }
    // The last frame the replay says anything about.
    int LastFrame() const { return lastFrame; }

private:
    bool ParseLine(const std::string& line, int lineNo, std::string& what);

    struct KeyChange {
        int frame;
        uint32_t keys;
    };
    std::vector<KeyChange> changes; // in frame order
    std::map<int, uint64_t> checks;
    float frameTime = 0.0168f;
    int lastFrame = 0;
};
