// The replay theater's costs in a real window (run under xvfb-run; bench/theater records the replay
// and runs this on two cores): each seek timed from its key to its picture on the screen, the first
// picture of a theater opened on the recording, finding the marks of a recording that has none, and
// the time of a displayed frame at 8x. Each case is set up untimed, then one pass (or the opening)
// is timed.
//
//   TheaterBench --data DIR --replay FILE [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/Globals.h"
#include "app/Replay.h"
#include "app/Theater.h"
#include "app/World.h"
#include "app/WorldStart.h"
#include "kit.h"
#include "task/Maths.h"

namespace {

std::string g_dataDir;
std::string g_replayPath;
CReplay g_replay;
CReplay g_unmarked; // the same recording as the replay version before marks wrote it
std::set<kit::RawKey> g_pressed;
bool g_shift = false;

// The window, the world and its assets, as start-up makes them for a watched replay.
class Watching {
public:
    Watching() {
        kit::Config config;
        config.windowed = true;
        config.paced = false;
        config.sound = false;
        ok_ = kit::Init(config) == 0;
        if (!ok_) return;
        CDataFolder::SetRoot(g_dataDir);
        SeedRand(5);
        g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
        g_pWorld = new CWorld;
        g_pWorld->GameMenus = g_replay.Rules().Menus ? 1 : 0;
        g_pWorld->ContinuesAllowed = g_replay.Rules().Continues;
        g_pWorld->LoadAssets();
        CWorldStart::MakeFirstTasks(g_replay.Rules().Practice);
        kit::SetDrawTarget(kit::kBackBuffer);
        g_pWorld->SetupCamera();
        g_pWorld->OneFrameTime = g_replay.FrameTime();
        if (g_replay.HiScore()) g_pWorld->HiScore = *g_replay.HiScore();
        g_pWorld->KeepRecords = false;
        start_.Keep(*g_pWorld);
    }
    ~Watching() {
        theater_.reset();
        delete g_pWorld;
        g_pWorld = nullptr;
        kit::End();
    }
    bool Ok() const { return ok_; }
    // A theater on the recording, its first picture shown.
    // The world as start-up left it, and no theater.
    void Rewind() {
        theater_.reset();
        start_.BringBack(*g_pWorld);
    }
    CTheater& Open(CTheater::Options options = {}, const CReplay* replay = &g_replay) {
        CTheaterKeys keys([](kit::RawKey key) { return g_pressed.erase(key) != 0; },
                          [](kit::RawKey key) { return key == kit::RawKey::Shift && g_shift; });
        theater_ = std::make_unique<CTheater>(*replay, nullptr, options, std::move(keys));
        theater_->Pass();
        return *theater_;
    }
    CTheater& Theater() { return *theater_; }

private:
    bool ok_ = false;
    CWorldStart start_;
    std::unique_ptr<CTheater> theater_;
};

Watching* g_watching = nullptr;

Watching& Window() {
    if (g_watching == nullptr) {
        g_watching = new Watching;
        g_watching->Open().Pass(); // the marks, when the recording has none
        if (g_watching->Ok() && g_watching->Theater().Drifted()) {
            // A world not made as the recording's was: every seek would stop at the drift.
            std::fprintf(stderr, "TheaterBench: the recording drifts at frame %d\n",
                         g_watching->Theater().EndFrame());
            std::exit(1);
        }
    }
    return *g_watching;
}

// One pass with `key` pressed, timed, from the frame `from`, paused.
void TimeKey(benchmark::State& state, int from, kit::RawKey key, bool shift) {
    if (!Window().Ok()) {
        state.SkipWithError("no window");
        return;
    }
    CTheater& theater = Window().Theater();
    if (!theater.Paused()) {
        g_pressed.insert(kit::RawKey::Space);
        theater.Pass();
    }
    for (auto _ : state) {
        state.PauseTiming();
        theater.SeekTo(from);
        theater.Pass();
        g_shift = shift;
        g_pressed.insert(key);
        state.ResumeTiming();
        theater.Pass();
    }
    state.counters["frame"] = theater.Frame();
}

int LastFrame() {
    return std::max(g_replay.LastFrame(), g_replay.Marks().empty() ? 1 : g_replay.Marks().back().Frame);
}

void BM_SeekMinuteOnFromTheStart(benchmark::State& state) {
    TimeKey(state, 1, kit::RawKey::Right, true);
}

void BM_SeekTenSecondsBackFromTheEnd(benchmark::State& state) {
    TimeKey(state, LastFrame(), kit::RawKey::Left, false);
}

void BM_FrameBackAtTheEnd(benchmark::State& state) {
    TimeKey(state, LastFrame(), kit::RawKey::Comma, false);
}

void BM_HomeFromTheEnd(benchmark::State& state) {
    TimeKey(state, LastFrame(), kit::RawKey::Home, false);
}

// The longest seek: from the start to the last frame, as --at the end or a run of keys make it.
void BM_SeekFromTheStartToTheEnd(benchmark::State& state) {
    if (!Window().Ok()) {
        state.SkipWithError("no window");
        return;
    }
    CTheater& theater = Window().Theater();
    for (auto _ : state) {
        state.PauseTiming();
        theater.SeekTo(1);
        theater.Pass();
        state.ResumeTiming();
        theater.SeekTo(LastFrame());
        theater.Pass();
    }
    state.counters["frame"] = theater.Frame();
}

// A theater opened on the recording in a world as start-up left it: its first picture.
void BM_OpenToTheFirstPicture(benchmark::State& state) {
    if (!Window().Ok()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Window().Rewind();
        state.ResumeTiming();
        Window().Open();
    }
}

// A recording of the first version has no marks: after its first picture the theater plays it
// through unseen to find them, and comes back to the frame it shows.
void BM_FindTheMarksOfAnOlderRecording(benchmark::State& state) {
    if (!Window().Ok()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Window().Rewind();
        Window().Open(CTheater::Options{}, &g_unmarked);
        state.ResumeTiming();
        Window().Theater().Pass();
    }
    state.counters["marks"] = static_cast<double>(Window().Theater().Marks().size());
    Window().Rewind();
    Window().Open();
}

// Ordinary play at 8x: the time of one displayed frame, which holds eight game frames; under
// 16.7 ms the speed holds at 60 displayed frames a second.
void BM_PassAtEightTimes(benchmark::State& state) {
    if (!Window().Ok()) {
        state.SkipWithError("no window");
        return;
    }
    CTheater& theater = Window().Theater();
    theater.SeekTo(static_cast<int>(state.range(0)));
    theater.Pass();
    if (theater.Paused()) {
        g_pressed.insert(kit::RawKey::Space);
        theater.Pass();
    }
    while (theater.Speed() < 5) {
        g_pressed.insert(kit::RawKey::Up);
        theater.Pass();
    }
    const int start = theater.Frame();
    for (auto _ : state) {
        theater.Pass();
    }
    state.counters["frames_per_pass"] =
        static_cast<double>(theater.Frame() - start) / static_cast<double>(state.iterations());
    while (theater.Speed() > CTheater::kNormalSpeed) {
        g_pressed.insert(kit::RawKey::Down);
        theater.Pass();
    }
}

// The theater keeps no states on the way: what it holds beyond the world is the recording itself.
void ReportMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0) {
            std::printf("%s\n", line.c_str());
        }
    }
}

} // namespace

// Each timed once a repetition; the median of the repetitions is the figure to quote.
void Once(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// At 8x, 300 displayed frames a repetition, early in the game and late.
void Passes(benchmark::internal::Benchmark* b) {
    b->Arg(3000)->Arg(20000)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_OpenToTheFirstPicture)->Apply(Once);
BENCHMARK(BM_SeekMinuteOnFromTheStart)->Apply(Once);
BENCHMARK(BM_SeekFromTheStartToTheEnd)->Apply(Once);
BENCHMARK(BM_SeekTenSecondsBackFromTheEnd)->Apply(Once);
BENCHMARK(BM_FrameBackAtTheEnd)->Apply(Once);
BENCHMARK(BM_HomeFromTheEnd)->Apply(Once);
BENCHMARK(BM_FindTheMarksOfAnOlderRecording)->Apply(Once);
BENCHMARK(BM_PassAtEightTimes)->Apply(Passes);

int main(int argc, char** argv) {
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            g_dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
            g_replayPath = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    std::string error;
    if (g_dataDir.empty() || !g_replay.Load(g_replayPath, error)) {
        std::fprintf(stderr, "TheaterBench: needs --data DIR and --replay FILE%s%s\n",
                     error.empty() ? "" : ": ", error.c_str());
        return 2;
    }
    std::ifstream file(g_replayPath);
    std::string text, line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (number == 1) line = "zentrova-replay 2";
        if (line.rfind("mark ", 0) != 0) text += line + "\n";
    }
    if (!g_unmarked.Parse(text, g_replayPath, error)) {
        std::fprintf(stderr, "TheaterBench: %s\n", error.c_str());
        return 2;
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    ReportMemory();
    delete g_watching;
    benchmark::Shutdown();
    return 0;
}
