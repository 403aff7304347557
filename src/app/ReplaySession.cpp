// Replays, recordings, checks and the trace around the frame loop. The checks compare after the
// frame's update and draw passes, the same moment the recording took its hash.
#include "app/ReplaySession.h"

#include <cinttypes>
#include <cstdio>

#include "app/FinishedGame.h"
#include "app/Quote.h"
#include "app/SavedRuns.h"
#include "app/World.h"
#include "app/WorldHash.h"
#include "kit/kit.h"

// Runs one session's keys through the frame loop and turns the outcome into an exit status. Open
// sets up the key source and the trace from the options, then Start or StartUnrecorded sets the
// key override. Each frame passes through BeginFrame, which picks and records the keys, and
// EndFrame, which writes the trace, the marks and the check. recorder_ exists only once Start has
// run, so the code that records tests it for null first. A failed check sets drifted_, which
// Finish reads.
bool CReplaySession::Open(const CCommandLine& options, std::string& error) {
    replayPath_ = options.ReplayPath;
    recordPath_ = options.RecordPath;
    headless_ = options.Headless;
    unpaced_ = options.Unpaced;
    replaying_ = !replayPath_.empty();
    // Loaded before the trace is opened, so a replay that fails to load leaves no new trace file
    // behind.
    if (replaying_ && !replay_.Load(replayPath_, error)) {
        return false;
    }
    if (options.Autopilot != 0) {
        autopilot_ = std::make_unique<CAutopilot>(static_cast<unsigned>(options.Autopilot), options.Reaction);
    }
    tracing_ = !options.TracePath.empty();
    if (tracing_ && !trace_.Open(options.TracePath)) {
        error = CQuote::Path(options.TracePath) + ": cannot create the trace";
        return false;
    }
    return true;
}

std::optional<float> CReplaySession::FixedFrameTime() const {
    // The replay's own time comes first: its keys are filed by frame number, so another step would
    // move the world differently under the same keys.
    if (replaying_) {
        return replay_.FrameTime();
    }
    if (headless_ || unpaced_ || !recordPath_.empty() || autopilot_ != nullptr) {
        return kFixedFrameTime;
    }
    return std::nullopt;
}

std::optional<int> CReplaySession::RecordedHiScore() const {
    return replaying_ ? replay_.HiScore() : std::nullopt;
}

CReplayRules CReplaySession::Rules(const CReplayRules& live) const {
    return replaying_ ? replay_.Rules() : live;
}

void CReplaySession::Start(float frameTime, int hiScore, const std::string& crashPath,
                           const CReplayRules& rules) {
    recorder_ = std::make_unique<CReplayRecorder>(frameTime, hiScore, rules);
    // The signal handler keeps the recorder's address, so the recorder must stay where it is; its
    // destructor takes the handlers down again.
    recorder_->SaveOnCrash(crashPath);
    kit::SetKeyOverride(Driven());
}

void CReplaySession::StartUnrecorded() {
    kit::SetKeyOverride(Driven());
}

bool CReplaySession::KeepFinishedGame(const CFinishedGame& game, const CSavedRuns& runs, std::string* name,
                                      std::string* error) const {
    // Nothing is written here and *name is left as it was, yet this counts as success.
    if (Watching() || recorder_ == nullptr) {
        return true;
    }
    const std::string text = recorder_->FinishedGameText(frame_, game.Score, game.Reached);
    // Keep runs first, and when it fails Add is not tried, so the game gets no file of its own.
    return runs.Keep(text, game.Score, error) && runs.Add(text, game.Date, name, error);
}

void CReplaySession::BeginFrame(int frame, const CWorld* world) {
    frame_ = frame;
    uint32_t keys = kit::DeviceKeys();
    if (replaying_) {
        keys = replay_.KeysAt(frame);
    } else if (autopilot_ != nullptr && world != nullptr) {
        // Without a world the autopilot has nothing to look at, and the device keys read above
        // stand for that frame.
        keys = autopilot_->Keys(*world);
    }
    if (Driven()) {
        kit::SetOverrideKeys(keys);
    }
    if (recorder_ != nullptr) {
        recorder_->Frame(frame, keys);
    }
    KeepTypedKey(frame, world);
}

// A screen waiting for a keyboard key (OPTIONS, choosing a key) reads a key the game keys don't
// carry: the recording keeps it, and a replay gives it back on its frame.
void CReplaySession::KeepTypedKey(int frame, const CWorld* world) {
    std::string name;
    if (replaying_) {
        name = replay_.TypedAt(frame);
        // Set on every replayed frame, with an empty name too, so the override always speaks of
        // the current frame.
        kit::SetOverrideKeyPressed(name);
    } else {
        name = kit::KeyPressedName();
    }
    if (recorder_ != nullptr && world != nullptr && world->WaitingForKey == 1 && !name.empty()) {
        recorder_->Typed(frame, name);
    }
}

bool CReplaySession::EndFrame(int frame, const CWorld& world) {
    if (tracing_) {
        trace_.Write(frame, world, kit::CurrentFrameLog().sounds);
    }
    if (recorder_ != nullptr) {
        marks_.clear();
        markWatch_.Watch(frame, world, marks_);
        for (const CReplayMark& mark : marks_) {
            recorder_->Mark(mark.Frame, mark.Kind);
        }
    }
    // Recorded checks fall on frames 0, 60, 120 and so on, while a replay is checked on whichever
    // frames its file names.
    const bool recordCheck = recorder_ != nullptr && frame % CReplayRecorder::kCheckInterval == 0;
    const bool replayCheck = replaying_ && replay_.CheckAt(frame).has_value();
    if (!recordCheck && !replayCheck) {
        return true;
    }
    const uint64_t hash = WorldHash(world);
    if (recordCheck) {
        recorder_->Check(frame, hash);
    }
    return !replayCheck || CheckReplay(frame, hash);
}

bool CReplaySession::CheckReplay(int frame, uint64_t hash) {
    // Dereferenced without a test because EndFrame calls this only when the frame has a check.
    const uint64_t expected = *replay_.CheckAt(frame);
    if (hash == expected) {
        return true;
    }
    std::fprintf(stderr,
                 "zentrova: %s: the run drifted from the replay at frame %d: expected %016" PRIx64
                 ", got %016" PRIx64 "\n",
                 CQuote::Path(replayPath_).c_str(), frame, expected, hash);
    drifted_ = true;
    return false;
}

int CReplaySession::Finish() {
    if (!recordPath_.empty() && recorder_ != nullptr && !recorder_->Save(recordPath_)) {
        std::fprintf(stderr, "zentrova: %s: cannot write the recording\n", CQuote::Path(recordPath_).c_str());
        // Drift outranks a failed save: a run with both ends with 3, not 1.
        return drifted_ ? kExitDesync : 1;
    }
    return drifted_ ? kExitDesync : 0;
}
