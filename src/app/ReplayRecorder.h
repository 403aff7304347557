// Writes the keys of a run as a replay as it goes, with a world hash every 60 frames. The text is
// kept in memory so that a run that dies of a fatal signal still leaves its keys on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "app/ReplayMark.h"

class CReplayRecorder {
public:
    static constexpr int kCheckInterval = 60;

    // `hiScore` is the high score the run starts from: the world hashes it, so a replay played
    // when the player's record has moved on must start from this one. Rules other than the ones a
    // replay without them has (no continues, a start at the title) are written down too.
    explicit CReplayRecorder(float frameTime, std::optional<int> hiScore = std::nullopt,
                             CReplayRules rules = {});
    ~CReplayRecorder();

    // Called once per frame of the main loop with the keys held on it.
    void Frame(int frame, uint32_t keys);
    void Check(int frame, uint64_t hash);
    void Mark(int frame, EReplayMark kind);
    // The keyboard key pressed on `frame` for a screen waiting for one.
    void Typed(int frame, const std::string& name);
    const std::string& Text() const { return text; }
    // The recording so far as a saved run of the game that ended on `frame` with `score`, having
    // got as far as `reached` (none: not said): every key let go on the next frame, so watching it
    // leaves the game to go on by itself.
    std::string FinishedGameText(int frame, int score, const std::string& reached = std::string()) const;
    // Writes the replay so far; false when the file can't be written.
    bool Save(const std::string& path) const;

    // From now on a fatal signal writes the replay so far to `path` before the process dies.
    void SaveOnCrash(const std::string& path);

private:
    std::string text;
    uint32_t lastKeys = 0;
    bool anyFrame = false;
};
