// A recorded run read back: which keys were held on every frame, and the world hashes the run
// passed through, so a replay that drifts from its recording stops where the drift starts.
//
// The file is text:
//   zentrova-replay 3      1 for runs recorded before the title had the game's own screens, 2
//                          for those before recordings marked their moments
//   frame-time 0.0168
//   hi-score 100000        the high score the run started from (optional; the world hashes it)
//   continues 3            continues each game of the run allows (optional; none without it),
//                          until OPTIONS changes it, which the keys do again when played
//   practice 2             the run started a practice game at the stage's second practice point
//                          (optional; without it the run starts at the title)
//   FRAME KEY KEY ...      whenever the set of held keys changes (no keys: the frame alone)
//   check FRAME HASH       every 60 frames, HASH in 16 hex digits
//   mark FRAME KIND        a moment for the viewer: play, midboss, boss, rescue, life or continue;
//                          version 3 writes every one of them (a kind this game doesn't know is
//                          passed over, and older files have none)
//   typed FRAME NAME       the keyboard key pressed on FRAME while a screen waited for one (OPTIONS,
//                          choosing a key), by its name ("Space", "Left Shift")
//   final-reach boss       a saved run's: how far its last game got, its stage section (1, 2, ...),
//                          boss or clear (optional)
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
    // The title offers PRACTICE, REPLAYS, SCORES and OPTIONS between START and EXIT. A version 1
    // replay was recorded before they were there, and its keys meant START and EXIT alone.
    bool Menus = false;
};

class CReplay {
public:
    static constexpr int kVersion = 3;
    static constexpr int kFirstVersion = 1; // the oldest version this game reads

    // Reads a replay; false with a one-line message ("FILE:LINE: what is wrong") in `error`.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    // The keys held on `frame` (a bit per kit::Key).
    uint32_t KeysAt(int frame) const;
    // The keyboard key pressed on `frame` for a screen waiting for one; empty for none.
    std::string TypedAt(int frame) const;
    // The recorded hash of `frame`, if the recording checked it.
    std::optional<uint64_t> CheckAt(int frame) const;
    float FrameTime() const { return frameTime; }
    std::optional<int> HiScore() const { return hiScore; }
    std::optional<int> FinalScore() const { return finalScore; }
    const std::optional<std::string>& FinalReach() const { return finalReach; }
    CReplayRules Rules() const { return {continues.value_or(0), practice.value_or(0), version >= 2}; }
    // The last frame the replay says anything about.
    int LastFrame() const { return lastFrame; }
    // In frame order. Complete only when the recording wrote them as it went (version 3 on).
    const std::vector<CReplayMark>& Marks() const { return marks; }
    bool MarksComplete() const { return version >= 3; }

private:
    bool ParseLine(const std::string& line, int lineNo, std::string& what);
    static bool ParseScoreLine(const std::vector<std::string>& words, std::optional<int>& score,
                               std::string& what);
    bool ParseMarkLine(const std::vector<std::string>& words, std::string& what);
    bool ParseTypedLine(const std::string& line, std::string& what);
    bool ParseReachLine(const std::vector<std::string>& words, std::string& what);
    static bool ParseRuleLine(const std::vector<std::string>& words, int lo, int hi, std::optional<int>& rule,
                              std::string& what);

    struct KeyChange {
        int frame;
        uint32_t keys;
    };
    std::vector<KeyChange> changes; // in frame order
    std::map<int, uint64_t> checks;
    std::vector<CReplayMark> marks;
    std::map<int, std::string> typed;
    float frameTime = 0.0168f;
    int version = kVersion;
    std::optional<int> hiScore;
    std::optional<int> finalScore;
    std::optional<std::string> finalReach;
    std::optional<int> continues;
    std::optional<int> practice;
    int lastFrame = 0;
};
