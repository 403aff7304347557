// A recorded run read back: which keys were held on every frame, and the world hashes the run
// passed through, so a replay that drifts from its recording stops where the drift starts.
//
// The file is text:
//   zentrova-replay 2
//   frame-time 0.0168
//   hi-score 100000        the high score the run started from (optional; the world hashes it)
//   FRAME KEY KEY ...      whenever the set of held keys changes (no keys: the frame alone)
//   check FRAME HASH       every 60 frames, HASH in 16 hex digits
//   mark FRAME KIND        a moment for the viewer: play, midboss, boss, rescue, life or continue;
//                          version 2 writes every one of them (a kind this game doesn't know is
//                          passed over, and version 1 files have none)
//   final-score 123400     a saved run's last line: the score of the game it ends with (optional)
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayMark.h"

class CReplay {
public:
    static constexpr int kVersion = 2;
    static constexpr int kFirstVersion = 1; // the oldest version this game reads

    // Reads a replay; false with a one-line message ("FILE:LINE: what is wrong") in `error`.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    // The keys held on `frame` (a bit per kit::Key).
    uint32_t KeysAt(int frame) const;
    // The recorded hash of `frame`, if the recording checked it.
    std::optional<uint64_t> CheckAt(int frame) const;
    float FrameTime() const { return frameTime; }
    std::optional<int> HiScore() const { return hiScore; }
    std::optional<int> FinalScore() const { return finalScore; }
    // The last frame the replay says anything about.
    int LastFrame() const { return lastFrame; }
    // In frame order. Complete only when the recording wrote them as it went (version 2 on).
    const std::vector<CReplayMark>& Marks() const { return marks; }
    bool MarksComplete() const { return version >= 2; }

private:
    bool ParseLine(const std::string& line, int lineNo, std::string& what);
    static bool ParseScoreLine(const std::vector<std::string>& words, std::optional<int>& score,
                               std::string& what);
    bool ParseMarkLine(const std::vector<std::string>& words, std::string& what);

    struct KeyChange {
        int frame;
        uint32_t keys;
    };
    std::vector<KeyChange> changes; // in frame order
    std::map<int, uint64_t> checks;
    std::vector<CReplayMark> marks;
    int version = kVersion;
    float frameTime = 0.0168f;
    std::optional<int> hiScore;
    std::optional<int> finalScore;
    int lastFrame = 0;
};
