// A recorded run read back: which keys were held on every frame, and the world hashes the run
// passed through, so a replay that drifts from its recording stops where the drift starts.
//
// The file is text:
//   zentrova-replay 2
//   frame-time 0.0168
//   hi-score 100000        the high score the run started from (optional; the world hashes it)
//   continues 3            continues each game of the run allows (optional; none without it)
//   practice 2             the run started a practice game at the stage's second practice point
//                          (optional; without it the run starts at the title)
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

// The rules a run was played under, which its replay must be played under too.
struct CReplayRules {
    int Continues = 0;
    int Practice = 0; // 0: the run starts at the title
};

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
    CReplayRules Rules() const { return {continues.value_or(0), practice.value_or(0)}; }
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
    static bool ParseRuleLine(const std::vector<std::string>& words, int lo, int hi, std::optional<int>& rule,
                              std::string& what);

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
    std::optional<int> continues;
    std::optional<int> practice;
    int lastFrame = 0;
};
