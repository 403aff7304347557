// The keys of one run and what is kept of it: played back from a replay or read from the devices,
// always recorded (so a crash leaves its keys behind), checked every 60 frames against the replay's
// hashes, and traced frame by frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/MarkWatch.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/TraceWriter.h"

class CSavedRuns;
struct CFinishedGame;
class CWorld;

class CReplaySession {
public:
    static constexpr float kFixedFrameTime = 0.0168f;
    static constexpr int kExitDesync = 3;

    // Reads the replay and creates the trace the options name; false with a one-line reason.
    bool Open(const CCommandLine& options, std::string& error);
    // The frame time a repeatable run uses instead of the measured one: the replay's own when
    // replaying, else 0.0168 s for headless, unpaced and recorded runs; nothing for ordinary play.
    std::optional<float> FixedFrameTime() const;
    // The high score a replay's run started from, when it says.
    std::optional<int> RecordedHiScore() const;
    // A replay that says its starting high score (every recording the game makes does) is a run
    // being watched: it keeps no records and no runs. One that doesn't is a script of keys
    // played on the player's own game, which keeps them as play does.
    bool Watching() const { return RecordedHiScore().has_value(); }
    // The rules this run plays under: a replay's own (saying none: no continues, a start at the
    // title), else `live`, the player's settings and command line.
    CReplayRules Rules(const CReplayRules& live) const;
    // Recording starts with the run's frame time, high score and rules; a fatal signal from now on
    // saves it to crashPath.
    void Start(float frameTime, int hiScore, const std::string& crashPath, const CReplayRules& rules = {});
    // A replay watched from inside the game: played from the devices' override with no recording
    // of its own, so the game's own recording, and what a crash leaves, stay the player's session.
    void StartUnrecorded();
    bool Replaying() const { return replaying_; }
    const CReplay& Replay() const { return replay_; }
    // The world drifted from the replay, which stopped there.
    bool Drifted() const { return drifted_; }
    // Every frame the replay speaks of, its last key change or check, has been played.
    bool ReplayPlayedOut(int framesDone) const { return replaying_ && framesDone >= replay_.LastFrame(); }
    // A replay or the autopilot plays instead of the devices.
    bool Driven() const { return replaying_ || autopilot_ != nullptr; }
    // A game of this run has ended on the current frame: the run is kept in `runs` unless it is
    // being watched, as the last and maybe the best run and as a file of its own, whose name goes
    // to *name. False with a one-line reason in *error.
    bool KeepFinishedGame(const CFinishedGame& game, const CSavedRuns& runs, std::string* name,
                          std::string* error) const;

    // Before the world reads keys: the frame's keys are set (when replaying or on autopilot) and
    // recorded.
    void BeginFrame(int frame, const CWorld* world);
    // After the frame's passes: its trace line, its marks in the recording and its check. False when
    // the world has drifted from the replay; one line on stderr says where.
    bool EndFrame(int frame, const CWorld& world);
    // Saves the recording the options asked for; the exit status of the run: 0, 1 when the
    // recording can't be written, 3 when the replay drifted.
    int Finish();

private:
    bool CheckReplay(int frame, uint64_t hash);
    void KeepTypedKey(int frame, const CWorld* world);

    std::string replayPath_;
    std::string recordPath_;
    bool headless_ = false;
    bool unpaced_ = false;
    bool replaying_ = false;
    bool tracing_ = false;
    bool drifted_ = false;
    int frame_ = 0;
    CReplay replay_;
    CTraceWriter trace_;
    std::unique_ptr<CReplayRecorder> recorder_;
    std::unique_ptr<CAutopilot> autopilot_;
    CMarkWatch markWatch_;
    std::vector<CReplayMark> marks_;
};
