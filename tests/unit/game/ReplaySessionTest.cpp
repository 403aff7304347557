// The frame loop with a replay session: replayed keys reach the game on their frames, recordings
// hold the keys and a check every 60 frames, a drifted replay stops the loop at its check, and the
// trace names tasks and sounds the way tools read them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ProbeTask.h"
#include "app/CommandLine.h"
#include "app/Replay.h"
#include "app/ReplaySession.h"
#include "app/SavedRuns.h"
#include "app/WorldHash.h"

namespace {

class ReplaySessionTest : public GameFixture {
protected:
    // The full path is returned so that it can go straight into an option.
    std::string WriteFile(const std::string& name, const std::string& text) const {
        const std::string path = (Scratch() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string ReadFile(const std::string& name) const {
        std::ostringstream text;
        text << std::ifstream((Scratch() / name).string()).rdbuf();
        return text.str();
    }
    // The order matters: Open takes the options and can fail, Start begins the run, and only then
    // does the loop get the session. The loop holds a pointer to it, and as session_ is declared
    // before loop_, it is also destroyed after it.
    void StartSession(const CCommandLine& options) {
        std::string error;
        // A fatal check in a helper leaves only the helper. The calling test goes on, with no
        // session attached to the loop.
        ASSERT_TRUE(session_.Open(options, error)) << error;
        session_.Start(0.0168f, 100000, (Scratch() / "crash.rep").string());
        loop_.AttachSession(&session_);
    }
    bool Pass() { return loop_.Pass(); }

    CReplaySession session_;
    CFrameLoop loop_;
    std::vector<std::string> log_; // outlives the probes, which the world deletes in TearDown
};

// The frame time is the same as the one StartSession hands to Start.
const char* const kHeader = "zentrova-replay 1\nframe-time 0.0168\n";

TEST_F(ReplaySessionTest, ReplayedKeysReachTheGameOnTheirFrames) {
    CCommandLine options;
    // A line names all the keys held from its frame until the next line. Z is down on frames 3 and
    // 4, Up replaces it on 5, and the bare 6 lets everything go.
    options.ReplayPath = WriteFile("keys.rep", std::string(kHeader) + "1\n3 Z\n5 Up\n6\n");
    StartSession(options);
    std::vector<int> zSeen, upSeen;
    CProbeTask* probe = new CProbeTask(World().pGameSystemList, "probe", &log_);
    // The probe looks from inside a task's move, so the lists show what the game itself sees on
    // each frame, not what the session holds between frames.
    probe->onMove = [&] {
        zSeen.push_back(kit::KeyDown(kit::Key::Z) ? 1 : 0);
        upSeen.push_back(kit::KeyDown(kit::Key::Up) ? 1 : 0);
    };
    for (int frame = 1; frame <= 7; ++frame) {
        ASSERT_TRUE(Pass()) << frame;
    }
    EXPECT_EQ(zSeen, (std::vector<int>{0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(upSeen, (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(session_.Finish(), 0);
}

// A key typed for a screen waiting for one reaches the game on its frame, and a recording of the
// replayed run keeps it while the screen waits.
TEST_F(ReplaySessionTest, TypedKeysReachTheGameOnTheirFramesAndAreRecorded) {
    CCommandLine options;
    // A typed key lasts for its one frame, unlike the held keys, and its name may contain a space.
    // The bare 7 carries the replay one frame past the last key.
    options.ReplayPath =
        WriteFile("typed.rep", "zentrova-replay 2\nframe-time 0.0168\n1\ntyped 3 Left Shift\ntyped 6 W\n7\n");
    options.RecordPath = (Scratch() / "typed-out.rep").string();
    StartSession(options);
    std::vector<std::string> seen;
    CProbeTask* probe = new CProbeTask(World().pGameSystemList, "probe", &log_);
    probe->onMove = [&] {
        seen.push_back(kit::KeyPressedName());
        // The name was added just above, so the size is the number of the current frame. The wait
        // is therefore on when the W of frame 6 arrives, and was off for the Left Shift of frame
        // 3.
        World().WaitingForKey = seen.size() >= 5 ? 1 : 0; // from frame 5 on
    };
    for (int frame = 1; frame <= 7; ++frame) {
        ASSERT_TRUE(Pass()) << frame;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "Left Shift", "", "", "W", ""}));
    // The session is finished before its recording is loaded, so that the file read back is
    // complete.
    ASSERT_EQ(session_.Finish(), 0);
    CReplay recording;
    std::string error;
    ASSERT_TRUE(recording.Load(options.RecordPath, error)) << error;
    EXPECT_EQ(recording.TypedAt(3), "") << "nothing waited for it then";
    EXPECT_EQ(recording.TypedAt(6), "W");
    World().WaitingForKey = 0;
}

TEST_F(ReplaySessionTest, RecordingHoldsTheKeysAndACheckEverySixtyFrames) {
    CCommandLine options;
    // The changes at 10 and 70 are placed so that the checks below can look on both sides: frame 9
    // is still empty, 69 still holds Z and X, and 130 shows Left held to the end.
    options.ReplayPath = WriteFile("in.rep", std::string(kHeader) + "1\n10 Z X\n70 Left\n");
    options.RecordPath = (Scratch() / "out.rep").string();
    StartSession(options);
    uint64_t hashAt120 = 0;
    for (int frame = 1; frame <= 130; ++frame) {
        ASSERT_TRUE(Pass());
        // Taken after the pass has returned, so its match with the recorded check shows that a
        // check covers the world as frame 120 leaves it, not as it begins.
        if (frame == 120) {
            hashAt120 = WorldHash(World());
        }
    }
    ASSERT_EQ(session_.Finish(), 0);
    CReplay recording;
    std::string error;
    ASSERT_TRUE(recording.Parse(ReadFile("out.rep"), "out.rep", error)) << error;
    // Each key is one bit, at the position of its value in the enumeration.
    const uint32_t zx = (1u << static_cast<int>(kit::Key::Z)) | (1u << static_cast<int>(kit::Key::X));
    EXPECT_EQ(recording.KeysAt(9), 0u);
    EXPECT_EQ(recording.KeysAt(69), zx);
    EXPECT_EQ(recording.KeysAt(130), 1u << static_cast<int>(kit::Key::Left));
    EXPECT_TRUE(recording.CheckAt(60).has_value());
    EXPECT_EQ(recording.CheckAt(120), hashAt120);
    EXPECT_FALSE(recording.CheckAt(90).has_value());
    EXPECT_EQ(recording.FrameTime(), 0.0168f);
}

TEST_F(ReplaySessionTest, DriftStopsTheLoopAtTheBadCheck) {
    CCommandLine options;
    options.ReplayPath = WriteFile("drift.rep", std::string(kHeader) + "1\ncheck 30 0000000000000000\n");
    StartSession(options);
    // Counting starts at one because the pass that returns false never enters the loop body: 29
    // good passes and the stopping one make 30.
    int passes = 1;
    while (Pass()) {
        ++passes;
        // Without this limit a drift that goes unnoticed would keep the loop running for ever.
        ASSERT_LT(passes, 100);
    }
    EXPECT_EQ(passes, 30);
    EXPECT_EQ(session_.Finish(), CReplaySession::kExitDesync);
}

TEST_F(ReplaySessionTest, TraceNamesTasksByClassAndSoundsInsideTheDataFolder) {
    // The trace gives a sound's name as seen from the data folder, so the root has to be the
    // scratch folder for this one to appear as plain ping.wav.
    CDataFolder::SetRoot(Scratch().string());
    const int sound = MakeSound("ping");
    CCommandLine options;
    options.TracePath = (Scratch() / "trace.jsonl").string();
    StartSession(options);
    CProbeTask* probe = new CProbeTask(World().pGameSystemList, "probe", &log_);
    probe->onMove = [&] { kit::PlaySound(sound, kit::PlayType::Once, true); };
    ASSERT_TRUE(Pass());
    // The probe's next move now returns 0, which takes it off the list within that frame, and
    // without its callback it plays nothing. That gives the second line its empty lists.
    probe->keep = false;
    probe->onMove = nullptr;
    ASSERT_TRUE(Pass());
    // The session is still open here, so each frame's line has to be on disk by the time its pass
    // returns, not only at the end of the run.
    std::istringstream lines(ReadFile("trace.jsonl"));
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("\"frame\":1,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"system\":[\"CProbeTask\"]"), std::string::npos) << first;
    EXPECT_NE(first.find("\"sounds\":[\"ping.wav\"]"), std::string::npos) << first;
    EXPECT_NE(second.find("\"system\":[]"), std::string::npos) << second;
    EXPECT_NE(second.find("\"sounds\":[]"), std::string::npos) << second;
    EXPECT_NE(second.find("\"player\":null,\"sight\":null,\"script\":null,\"ending\":null,\"enemies\":[]"),
              std::string::npos)
        << second;
}

// A finished game's run is kept for the player, and so is one played from a script of keys; a
// recorded run (it names its starting high score) being watched keeps nothing, whatever it reaches.
TEST_F(ReplaySessionTest, FinishedGamesAreKeptUnlessWatched) {
    // What tells a watched run from a script of keys is the hi-score line alone: the last two
    // cases have the same keys.
    const struct {
        const char* replay; // nullptr: keys from the devices
        bool kept;
    } cases[] = {
        {nullptr, true},
        {"1\n4 Z\n", true},
        {"hi-score 300000\n1\n4 Z\n", false},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay ? c.replay : "(play)");
        CCommandLine options;
        if (c.replay != nullptr) {
            options.ReplayPath = WriteFile("watch.rep", std::string(kHeader) + c.replay);
        }
        CReplaySession session;
        std::string error;
        ASSERT_TRUE(session.Open(options, error)) << error;
        session.Start(0.0168f, 100000, (Scratch() / "crash.rep").string());
        // The frames are begun directly on the session, without a loop. Five are enough to pass
        // the last key line at frame 4.
        for (int frame = 1; frame <= 5; ++frame) {
            session.BeginFrame(frame, &World());
        }
        // Every case has its own runs folder, or the files kept by the first would make the last
        // one look kept as well.
        const CSavedRuns runs((Scratch() / ("runs" + std::to_string(++serial))).string());
        std::string name;
        // The call succeeds even when it keeps nothing, so only the files can tell the cases
        // apart.
        ASSERT_TRUE(session.KeepFinishedGame({4321, "2024-12-19T10:00:00", "1", 0}, runs, &name, &error))
            << error;
        EXPECT_EQ(std::filesystem::exists(runs.LastPath()), c.kept);
        EXPECT_EQ(std::filesystem::exists(runs.BestPath()), c.kept);
    }
}

TEST_F(ReplaySessionTest, FrameTimeIsFixedForRepeatableRunsOnly) {
    struct Case {
        bool headless;
        const char* replayFrameTime; // nullptr: no replay
        bool record;
        std::optional<float> expected;
    };
    // Ordinary play has no fixed time. Running headless or recording fixes it at 0.0168, and a
    // replay brings its own: 0.0100 in the file gives 0.01, not the default.
    const Case cases[] = {
        {false, nullptr, false, std::nullopt}, {true, nullptr, false, 0.0168f},
        {false, nullptr, true, 0.0168f},       {false, "0.0100", false, 0.01f},
        {true, "0.0168", true, 0.0168f},
    };
    for (const Case& c : cases) {
        CCommandLine options;
        options.Headless = c.headless;
        if (c.replayFrameTime != nullptr) {
            options.ReplayPath =
                WriteFile("t.rep", std::string("zentrova-replay 1\nframe-time ") + c.replayFrameTime + "\n");
        }
        if (c.record) {
            options.RecordPath = (Scratch() / "r.rep").string();
        }
        CReplaySession session;
        std::string error;
        ASSERT_TRUE(session.Open(options, error)) << error;
        // Asked straight after Open, so the frame time must already be known before the session is
        // started.
        EXPECT_EQ(session.FixedFrameTime(), c.expected)
            << c.headless << " " << (c.replayFrameTime ? c.replayFrameTime : "-") << " " << c.record;
    }
}

} // namespace
