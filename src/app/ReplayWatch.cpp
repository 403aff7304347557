// The watched replay's world is made as start-up makes one, with the replay's own rules, frame
// time and starting high score; the waiting world keeps its lists, its keys and the random
// generator's place, which the watch puts back.
#include "app/ReplayWatch.h"

#include "app/AtomicFile.h"
#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/Quote.h"
#include "app/ReplaySession.h"
#include "app/SavedRuns.h"
#include "app/Theater.h"
#include "app/World.h"
#include "flow/MenuText.h"
#include "flow/PracticeGame.h"
#include "flow/Title.h"
#include "kit/kit.h"
#include "task/Maths.h"

namespace {

constexpr unsigned int kStartSeed = 5;

// The records are read where the waiting world reads them, and never written: a watched run
// keeps none. The effects are drawn in the waiting world's look.
void StartWorld(const CReplaySession& session, const CWorld& home) {
    const CReplayRules rules = session.Rules({});
    g_pWorld = new CWorld;
    g_pWorld->HiScoreFile = home.HiScoreFile;
    g_pWorld->PracticeBestsFile = home.PracticeBestsFile;
    g_pWorld->TopTenFile = home.TopTenFile;
    g_pWorld->Effects = home.Effects;
    g_pWorld->ContinuesAllowed = rules.Continues;
    g_pWorld->GameMenus = rules.Menus ? 1 : 0;
    g_pWorld->OneFrameTime = session.FixedFrameTime().value_or(CReplaySession::kFixedFrameTime);
    g_pWorld->LoadAssets();
    g_pWorld->KeepRecords = false;
    if (const std::optional<int> recorded = session.RecordedHiScore()) {
        g_pWorld->HiScore = *recorded;
    }
    SeedRand(kStartSeed);
    if (rules.Practice == 0 || !CPracticeGame::Start(rules.Practice)) {
        new CTitle();
    }
    kit::SetDrawTarget(kit::kBackBuffer);
    g_pWorld->SetupCamera();
}

} // namespace

void CReplayWatch::Request(const std::string& path) {
    if (g_pWorld->LivePlay) {
        g_pWorld->WatchRequest = path;
    }
}

std::optional<std::string> CReplayWatch::Take() {
    if (g_pWorld == nullptr || g_pWorld->WatchRequest.empty()) {
        return std::nullopt;
    }
    std::string path;
    path.swap(g_pWorld->WatchRequest);
    return path;
}

CReplayWatch::End CReplayWatch::WatchAsked() {
    const std::optional<std::string> asked = Take();
    return asked ? Watch(*asked) : End::Back;
}

CReplayWatch::End CReplayWatch::Watch(const std::string& path) {
    CWorld* const home = g_pWorld;
    home->WatchProblem.clear();
    CCommandLine options;
    options.ReplayPath = path;
    CReplaySession session;
    std::string error;
    if (!session.Open(options, error)) {
        std::optional<std::string> text;
        const bool read = CAtomicFile::Read(path, &text) && text.has_value();
        home->WatchProblem = read ? CSavedRuns::WhyNotPlayable(*text, CQuote::Path(path), error)
                                  : std::string(Tr("it can't be read"));
        return End::Back;
    }
    const unsigned int homeRandom = RandState();
    StartWorld(session, *home);
    session.StartUnrecorded();
    const CTheater::Watched watched = CTheater::Watch(session);
    if (watched.DriftedAt > 0) {
        home->WatchProblem = Tr("it no longer plays as recorded: it stopped at %s",
                                {CMenuText::Minutes(watched.DriftedAt * g_pWorld->OneFrameTime)});
    }
    delete g_pWorld;
    g_pWorld = home;
    SeedRand(homeRandom);
    kit::SetKeyOverride(!home->LivePlay);
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetBlend(kit::BlendMode::None, 0);
    home->SetupCamera();
    return watched.Exit == CTheater::EExit::Quit ? End::Quit : End::Back;
}
