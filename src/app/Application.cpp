// The order of start-up matters: the world needs the kit, the frame time needs the world, the
// title needs the assets, and the world's destruction saves the high score.
#include "app/Application.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "app/FrameParts.h"
#include "app/Language.h"
#include "app/Quote.h"
#include "app/ReplayWatch.h"
#include "app/SavedRuns.h"
#include "app/Theater.h"
#include "app/World.h"
#include "app/WorldStart.h"
#include "flow/PracticePoints.h"
#include "flow/ScriptChecker.h"
#include "kit/kit.h"
#include "task/Maths.h"

namespace {

constexpr int kFramePartsRepeats = 30; // each variant of the frame taken apart

// The display or the window is gone, and the process goes with it as soon as this returns: a
// record not yet on disk is what must not be lost.
void SaveTheRecordAndSaySo(kit::DisplayLoss loss) {
    const char* const gone =
        loss == kit::DisplayLoss::Window ? "the window went away" : "the display went away";
    const CWorld* world = g_pWorld;
    if (world == nullptr || !world->KeepRecords || world->HiScore <= world->SavedHiScore) {
        std::fprintf(stderr, "zentrova: %s\n", gone);
        return;
    }
    std::string error;
    if (world->HiScoreFile.Raise(world->HiScore, &error)) {
        std::fprintf(stderr, "zentrova: %s; the high score %d is saved\n", gone, world->HiScore);
    } else {
        std::fprintf(stderr, "zentrova: %s, and the high score was not saved: %s\n", gone, error.c_str());
    }
}

} // namespace

CApplication::CApplication(const CCommandLine& options) : options_(options) {}

int CApplication::Run() {
    if (!options_.CheckScriptPath.empty()) {
        return CheckScript();
    }
    if (options_.Debug) {
        g_DebugBuild = 1;
    }
    CDataFolder::SetRoot(CDataFolder::Locate(options_.DataDir));
    const std::string unplayable = CDataFolder::Unplayable(CDataFolder::Root(), !options_.DataDir.empty());
    if (!unplayable.empty()) {
        std::fprintf(stderr, "zentrova: %s\n", unplayable.c_str());
        return 2;
    }
    LoadSettings();
    std::string error;
    if (!session_.Open(options_, error)) {
        std::fprintf(stderr, "zentrova: %s\n", error.c_str());
        return 2;
    }
    rules_ = session_.Rules({settings_.Continues, options_.Practice, true});
    if (!PracticePointOnStage()) {
        return 2;
    }
    if (!options_.FrameTimesPath.empty() && !frameTimes_.Open(options_.FrameTimesPath)) {
        std::fprintf(stderr, "zentrova: %s: cannot create the frame-time file\n",
                     CQuote::Path(options_.FrameTimesPath).c_str());
        return 2;
    }
    const Choice choice = ChooseWindowMode();
    if (choice != Choice::Start) {
        return choice == Choice::Leave ? 0 : 1;
    }
    // Every start draws the same random sequence.
    SeedRand(5);
    if (StartKit() != 0) {
        return 1;
    }
    StartWorld();
    StartSession();
    RunLoop();
    ShutDown();
    return session_.Finish();
}

// Each bad line of the player's settings is one warning; the game starts all the same. The
// warnings are in the language the settings choose, so a file with warnings is read again once
// that language is shown.
void CApplication::LoadSettings() {
    std::vector<std::string> warnings;
    settings_.Load(CSettings::DefaultPath(), &warnings);
    ChooseLanguage();
    if (!warnings.empty() && !CLanguage::Shown().empty()) {
        warnings.clear();
        settings_ = CSettings();
        settings_.Load(CSettings::DefaultPath(), &warnings);
    }
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "zentrova: %s\n", warning.c_str());
    }
}

// The setting names a language, or leaves it to the environment. A language the player chose that
// has no catalogue is said once; one the environment asks for is quietly the game's own texts.
void CApplication::ChooseLanguage() {
    const bool automatic = settings_.Language == "auto";
    const std::vector<std::string> asked =
        automatic ? CLanguage::Asked() : std::vector<std::string>{settings_.Language};
    const std::string folder = CLanguage::Folder();
    std::string error;
    if (!CLanguage::Use(asked, folder, &error)) {
        std::fprintf(stderr, "zentrova: %s\n", error.c_str());
    } else if (!automatic && CLanguage::Shown().empty()) {
        std::fprintf(stderr, "zentrova: no %s catalogue in %s; the texts stay as they are\n",
                     settings_.Language.c_str(), folder.c_str());
    }
}

// The command line decides, else the settings, else the start dialog asks.
CApplication::Choice CApplication::ChooseWindowMode() {
    g_bWindowMode = 1;
    if (options_.Headless) {
        return Choice::Start;
    }
    if (options_.WindowMode != -1) {
        g_bWindowMode = options_.WindowMode;
        return Choice::Start;
    }
    if (settings_.StartFullScreen != CSettings::FullScreen::Ask) {
        g_bWindowMode = settings_.StartFullScreen == CSettings::FullScreen::Yes ? 0 : 1;
        return Choice::Start;
    }
    const kit::StartDialogText text = {
        "Zentrova",     Tr("画面設定"), Tr("フルスクリーンモード"), Tr("ウィンドウモード"),
        Tr("スタート"), Tr("終了")};
    const int result = kit::RunStartDialog(text, &g_bWindowMode, g_DebugBuild == 1);
    return result == 1 ? Choice::Start : (result == 0 ? Choice::Leave : Choice::NoDisplay);
}

int CApplication::StartKit() {
    kit::Config config;
    config.backend = options_.Headless ? kit::BackendKind::Headless : kit::BackendKind::Gl;
    config.title = "Zentrova Ver1.1";
    config.iconPath = CDataFolder::Path("graph/icon.png");
    config.width = 800;
    config.height = 600;
    config.clearColor = kit::MakeColor(10, 10, 10);
    config.bilinear = true;
    config.windowed = g_bWindowMode == 1;
    config.log = g_DebugBuild == 1;
    config.paced = !options_.Unpaced;
    settings_.ApplyTo(&config);
    config.sound = !options_.Mute;
    kit::SetDisplayLostHandler(SaveTheRecordAndSaySo);
    return kit::Init(config);
}

// A practice run starts in its game, and comes to the title when that game ends. A replay watched
// in a window has the frame time of its recording, so the display is not timed: that would be a
// second of blank frames before the first picture.
void CApplication::StartWorld() {
    g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
    g_pWorld = new CWorld;
    ChooseEffects();
    g_pWorld->ContinuesAllowed = rules_.Continues;
    g_pWorld->GameMenus = rules_.Menus ? 1 : 0;
    if (!InTheater()) {
        g_pWorld->MeasureFrameTime();
    }
    g_pWorld->LoadAssets();
    CWorldStart::MakeFirstTasks(rules_.Practice);
    kit::SetDrawTarget(kit::kBackBuffer);
    g_pWorld->SetupCamera();
}

// The command line decides, else the settings; with the debug switch on, one line says what was
// chosen and why.
void CApplication::ChooseEffects() {
    const CEffectsLook::Setting setting = options_.Effects.value_or(settings_.Effects);
    g_pWorld->Effects.Choose(setting, kit::RendererName(),
                             options_.Effects ? "--effects" : "the settings file");
    if (g_DebugBuild == 1) {
        std::fprintf(stderr, "zentrova: effects %s\n", g_pWorld->Effects.Why().c_str());
    }
}

// A repeatable run keeps its fixed frame time whatever the display measured, and a replay or the
// autopilot plays on while its window is in the background. A recorded run being watched starts
// from the high score it started from and keeps no records of its own. A crash leaves its keys
// beside the high score; a finished game leaves its run among the saved runs.
void CApplication::StartSession() {
    if (const std::optional<float> fixed = session_.FixedFrameTime()) {
        g_pWorld->OneFrameTime = *fixed;
    }
    if (session_.Driven()) {
        kit::SetKeepRunningInactive(true);
    }
    g_pWorld->LivePlay = !session_.Driven();
    if (const std::optional<int> recorded = session_.RecordedHiScore()) {
        g_pWorld->HiScore = *recorded;
        g_pWorld->KeepRecords = false;
    }
    g_pWorld->OnGameEnded = [this](const CFinishedGame& game) { KeepRun(game); };
    // With nowhere to keep the record there is nowhere for the crash's keys either (not the
    // working folder).
    const std::string scorePath = g_pWorld->HiScoreFile.ActivePath();
    const std::string crashPath =
        scorePath.empty() ? std::string()
                          : (std::filesystem::path(scorePath).parent_path() / "crash-replay.rep").string();
    session_.Start(g_pWorld->OneFrameTime, g_pWorld->HiScore, crashPath, rules_);
}

// The practice points are the stage file's own, so a point is checked against the stage this run
// plays.
bool CApplication::PracticePointOnStage() const {
    if (rules_.Practice == 0) {
        return true;
    }
    const int points = static_cast<int>(CPracticePoints::OfStageFile().size());
    if (rules_.Practice <= points) {
        return true;
    }
    if (session_.Replaying()) {
        std::fprintf(stderr, "zentrova: %s: practice point %d is not on this stage, which has %d\n",
                     options_.ReplayPath.c_str(), rules_.Practice, points);
    } else {
        std::fprintf(stderr, "zentrova: --practice needs a practice point from 1 to %d; %s\n", points,
                     CCommandLine::UsageLine());
    }
    return false;
}

// The game's replay first, so that the top ten can name it; then the replays neither among the
// newest nor named by the top ten make way.
void CApplication::KeepRun(const CFinishedGame& game) {
    const CSavedRuns runs = CSavedRuns::InUserFolder();
    std::string error, name;
    if (!session_.KeepFinishedGame(game, runs, &name, &error)) {
        std::fprintf(stderr, "zentrova: the run was not saved: %s\n", error.c_str());
    }
    if (!g_pWorld->KeepRecords) {
        return;
    }
    const std::set<std::string> named = g_pWorld->EnterTopTen(game, name);
    if (!runs.Folder().empty()) {
        runs.Prune(named);
    }
}

void CApplication::RunLoop() {
    if (InTheater()) {
        RunTheater();
        return;
    }
    CFrameLoop loop;
    loop.AttachSession(&session_);
    if (!options_.FrameTimesPath.empty()) {
        loop.AttachFrameTimes(&frameTimes_);
    }
    const CFrameParts frameParts(options_.FrameParts, kFramePartsRepeats);
    if (options_.FrameParts > 0) {
        loop.AttachFrameParts(&frameParts);
    }
    for (const CCommandLine::Screenshot& shot : options_.Screenshots) {
        loop.AddScreenshot(shot.frame, shot.path);
    }
    if (kit::ProcessMessages() != 0) {
        return;
    }
    frameTimes_.Start(kit::NowMicros());
    while (loop.Pass()) {
        if (RunOver(loop.FramesDone())) {
            return;
        }
        if (CReplayWatch::WatchAsked() == CReplayWatch::End::Quit) {
            return;
        }
    }
}

// The benchmarks' switches time the game's own frames: a replay they time is watched straight
// through, without the theater's keys and timeline over it.
bool CApplication::InTheater() const {
    const bool timed = !options_.FrameTimesPath.empty() || options_.FrameParts > 0;
    return session_.Replaying() && !options_.Headless && !timed;
}

// --frames and --screenshot count in the replay's own frames, and with either the theater plays on
// as a straight replay did; --at opens it at a moment.
void CApplication::RunTheater() {
    CTheater::Options theater;
    const float frameTime = session_.Replay().FrameTime();
    theater.AtFrame = options_.AtFrame > 0 ? options_.AtFrame : 0;
    if (options_.AtSeconds >= 0.0) {
        theater.AtFrame = std::max(1, static_cast<int>(std::lround(options_.AtSeconds / frameTime)));
    }
    theater.PlaysOn = options_.Frames > 0 || !options_.Screenshots.empty();
    theater.LastFrame = options_.Frames;
    for (const CCommandLine::Screenshot& shot : options_.Screenshots) {
        theater.Screenshots.push_back({shot.frame, shot.path});
    }
    if (kit::ProcessMessages() != 0) {
        return;
    }
    CTheater(session_.Replay(), &session_, theater).Run();
}

// --frames ends a run where it says. Without it, a headless replay ends with its recording, as
// nobody is there to press Escape; a window watching one stays open until its viewer leaves.
bool CApplication::RunOver(int framesDone) const {
    if (options_.Frames > 0) {
        return framesDone >= options_.Frames;
    }
    return options_.Headless && session_.ReplayPlayedOut(framesDone);
}

// The check plays the stage's lines in a headless world of its own, which neither loads the game's
// data nor touches the high score.
int CApplication::CheckScript() {
    const std::string& path = options_.CheckScriptPath;
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    if (!file || std::filesystem::is_directory(path, error)) {
        std::fprintf(stderr, "zentrova: %s: cannot be read\n", CQuote::Path(path).c_str());
        return 2;
    }
    if (!CScriptChecker::StartWorld()) {
        return -1;
    }
    const std::vector<CScriptProblem> problems = CScriptChecker().Check(file);
    for (const CScriptProblem& problem : problems) {
        std::printf("%s:%d: %s\n", path.c_str(), problem.Line, problem.What.c_str());
    }
    ShutDown();
    return problems.empty() ? 0 : 1;
}

void CApplication::ShutDown() {
    delete g_pWorld;
    g_pWorld = nullptr;
    kit::End();
}
