// Sixty frames a second on any display: the kit's frame pacer and start-up's flip count, run
// against a simulated display and clock over a table of refresh rates, vsync honoured or not,
// and a slow first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "app/FrameTimeMeter.h"
#include "gl/FramePacer.h"
#include "gl/PacerClock.h"

namespace {

// Time stands still but for the frame's own work, the display's waits and the pacer's sleeps,
// which wake 60 µs late as a real kernel's do.
class FakeClock : public kit::gl::PacerClock {
public:
    int64_t NowMicros() override { return now; }
    void SleepUntil(int64_t deadline) override {
        if (deadline > now) now = deadline + kWakeLateMicros;
    }
    static constexpr int64_t kWakeLateMicros = 60;
    int64_t now = 0;
};

// What vsync does with a swap: nothing (returns at once), or wait for the swap interval the
// pacer asked for, or wait a single refresh whatever was asked.
enum class Vsync { Ignored, Honoured, OneRefreshOnly };

// A display refreshing at `hz`; each swap returns when the display took the frame, which is
// recorded together with the refresh it appeared on.
class FakeDisplay {
public:
    FakeDisplay(FakeClock& clock, double hz, Vsync vsync) : clock_(clock), period_(1e6 / hz), vsync_(vsync) {}

    void Swap(int interval) {
        if (vsync_ == Vsync::Ignored || interval == 0) {
            shown_.push_back(clock_.now);
            return;
        }
        const int wait = vsync_ == Vsync::OneRefreshOnly ? 1 : interval;
        int64_t refresh = static_cast<int64_t>(std::ceil(static_cast<double>(clock_.now) / period_));
        if (!refreshes_.empty()) refresh = std::max(refresh, refreshes_.back() + wait);
        refreshes_.push_back(refresh);
        clock_.now = std::llround(static_cast<double>(refresh) * period_);
        shown_.push_back(clock_.now);
    }
    const std::vector<int64_t>& Shown() const { return shown_; }
    // How many refreshes each of the last `frames` frames stayed on screen.
    std::set<int64_t> RefreshesPerFrame(size_t frames) const {
        std::set<int64_t> counts;
        for (size_t i = refreshes_.size() - frames; i < refreshes_.size(); ++i)
            counts.insert(refreshes_[i] - refreshes_[i - 1]);
        return counts;
    }

private:
    FakeClock& clock_;
    double period_;
    Vsync vsync_;
    std::vector<int64_t> shown_;
    std::vector<int64_t> refreshes_;
};

struct DisplayCase {
    const char* what;
    double actualHz;     // what the display really does
    int reportedHz;      // what it tells us (0 = unknown)
    bool intervalsTaken; // whether the driver accepts the swap interval asked for
    Vsync vsync;
    int64_t firstFrameMicros; // the work of the very first frame
    int swapInterval;         // what the pacer should ask for
    bool selfPaced;           // whether the pacer keeps the beat itself in the end
};

constexpr int64_t kWorkMicros = 3000; // an ordinary frame's update and draw
constexpr int64_t kSlowFirstFrame = 700000;

const DisplayCase kCases[] = {
    {"60 Hz, vsync honoured", 60, 60, true, Vsync::Honoured, kWorkMicros, 1, false},
    {"60 Hz, vsync ignored", 60, 60, true, Vsync::Ignored, kWorkMicros, 1, true},
    {"60 Hz, no vsync at all", 60, 60, false, Vsync::Ignored, kWorkMicros, 1, true},
    {"59.94 Hz reported as 59", 59.94, 59, true, Vsync::Honoured, kWorkMicros, 1, false},
    {"75 Hz, vsync honoured", 75, 75, true, Vsync::Honoured, kWorkMicros, 1, true},
    {"75 Hz, vsync ignored", 75, 75, true, Vsync::Ignored, kWorkMicros, 1, true},
    {"120 Hz, vsync honoured", 120, 120, true, Vsync::Honoured, kWorkMicros, 2, false},
    {"120 Hz, vsync ignored", 120, 120, true, Vsync::Ignored, kWorkMicros, 2, true},
    {"120 Hz, interval 2 honoured as 1", 120, 120, true, Vsync::OneRefreshOnly, kWorkMicros, 2, true},
    {"144 Hz, vsync honoured", 144, 144, true, Vsync::Honoured, kWorkMicros, 1, true},
    {"144 Hz, vsync ignored", 144, 144, true, Vsync::Ignored, kWorkMicros, 1, true},
    {"144 Hz reported as unknown", 144, 0, true, Vsync::Honoured, kWorkMicros, 1, true},
    {"60 Hz, vsync honoured, slow first frame", 60, 60, true, Vsync::Honoured, kSlowFirstFrame, 1, false},
    {"60 Hz, vsync ignored, slow first frame", 60, 60, true, Vsync::Ignored, kSlowFirstFrame, 1, true},
    {"144 Hz, vsync ignored, slow first frame", 144, 144, true, Vsync::Ignored, kSlowFirstFrame, 1, true},
};

// Start-up as the game runs it: the pacer starts with the window, the first frame does its work,
// then the flip count; then a while of play.
struct PacedDisplay {
    explicit PacedDisplay(const DisplayCase& c) : display(clock, c.actualHz, c.vsync), pacer(clock) {
        interval = c.intervalsTaken ? kit::gl::FramePacer::SwapIntervalFor(c.reportedHz) : 0;
        pacer.Start(c.reportedHz, interval);
        nextWork = c.firstFrameMicros;
    }
    void Flip() {
        clock.now += nextWork;
        nextWork = kWorkMicros;
        display.Swap(interval);
        pacer.AfterSwap();
    }
    FakeClock clock;
    FakeDisplay display;
    kit::gl::FramePacer pacer;
    int interval = 0;
    int64_t nextWork = 0;
};

double MeanGap(const std::vector<int64_t>& times, size_t frames) {
    const size_t last = times.size() - 1;
    return static_cast<double>(times[last] - times[last - frames]) / static_cast<double>(frames);
}

TEST(DisplayPacing, EveryDisplayShowsSixtyFramesASecondAndStartUpMeasuresOneSixtieth) {
    constexpr size_t kPlayFrames = 600;
    for (const DisplayCase& c : kCases) {
        SCOPED_TRACE(c.what);
        PacedDisplay run(c);
        EXPECT_EQ(kit::gl::FramePacer::SwapIntervalFor(c.reportedHz), c.swapInterval);
        int64_t stamp = 0;
        const int flips =
            CFrameTimeMeter::CountFlips([&] { run.Flip(); }, [&] { return run.clock.now; }, &stamp);
        EXPECT_GE(flips, 58);
        EXPECT_LE(flips, 60) << "a display that ignores vsync must not add flips to the count";
        const float frameTime = CFrameTimeMeter::FrameTimeFor(flips);
        EXPECT_GE(frameTime, 1.0f / 60.0f);
        EXPECT_LE(frameTime, 0.0168f);
        for (size_t i = 0; i < kPlayFrames; ++i)
            run.Flip();
        EXPECT_NEAR(MeanGap(run.display.Shown(), kPlayFrames), 1e6 / 60.0, 1e6 / 60.0 * 0.005);
        EXPECT_EQ(run.pacer.SelfPaced(), c.selfPaced) << "the display gives 60 Hz only where it can";
    }
}

// Where vsync works the picture changes on refreshes only: at 120 Hz every frame stays two, at
// 144 Hz (no whole number of refreshes makes a 60th of a second) two or three, never one.
TEST(DisplayPacing, WithVsyncEachFrameStaysWholeRefreshes) {
    const struct {
        double hz;
        std::set<int64_t> expected; // how many refreshes a frame stays on screen
    } rows[] = {
        {60, {1}},
        {120, {2}},
        {144, {2, 3}},
        {75, {1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hz);
        const DisplayCase c{"", row.hz, static_cast<int>(row.hz), true, Vsync::Honoured, kWorkMicros,
                            0,  false};
        PacedDisplay run(c);
        for (int i = 0; i < 900; ++i)
            run.Flip();
        EXPECT_EQ(run.display.RefreshesPerFrame(600), row.expected);
    }
}

// The beat is kept on absolute deadlines: a pacer that woke late every frame and slept a whole
// period from there would drift below 60.
TEST(DisplayPacing, LateWakingDoesNotSlowTheBeat) {
    const DisplayCase c{"", 60, 60, true, Vsync::Ignored, kWorkMicros, 1, true};
    PacedDisplay run(c);
    for (int i = 0; i < 6000; ++i)
        run.Flip();
    EXPECT_TRUE(run.pacer.SelfPaced());
    EXPECT_NEAR(MeanGap(run.display.Shown(), 5990), static_cast<double>(kit::gl::FramePacer::kPeriodMicros),
                1.0);
}

// A frame that runs long is not followed by a burst of short ones racing to catch up: more than
// a period late, the beat starts again from there. (The next frame, already due, comes at once.)
TEST(DisplayPacing, AFrameAPeriodLateRestartsTheBeat) {
    const DisplayCase c{"", 60, 60, false, Vsync::Ignored, kWorkMicros, 1, true};
    PacedDisplay run(c);
    for (int i = 0; i < 10; ++i)
        run.Flip();
    run.nextWork = 50000;
    run.Flip();
    const size_t slow = run.display.Shown().size() - 1;
    for (int i = 0; i < 5; ++i)
        run.Flip();
    const std::vector<int64_t>& shown = run.display.Shown();
    for (size_t i = slow + 2; i < shown.size(); ++i)
        EXPECT_GE(shown[i] - shown[i - 1], kit::gl::FramePacer::kPeriodMicros) << "frame " << i;
}

} // namespace
