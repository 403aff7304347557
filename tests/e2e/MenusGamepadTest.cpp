// Every screen of the title driven with a gamepad in a real window, as a player on the sofa would:
// the stick and the d-pad move, A chooses, B goes back, X (the companions' button) asks to delete.
// The title's menu, PRACTICE, REPLAYS with a replay watched and one that can't be played, its
// question, SCORES with a game's replay watched, the OPTIONS pages, and START. Each screen's
// picture goes to build/review/menus.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "VirtualGamepad.h"
#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "app/ReplayWatch.h"
#include "app/World.h"
#include "flow/OptionsScreen.h"
#include "flow/PracticeScreen.h"
#include "flow/ReplaysScreen.h"
#include "flow/ScoresScreen.h"
#include "flow/Title.h"
#include "kit.h"
#include "scene/Opening.h"
#include "task/Maths.h"

namespace {

const std::string kGoodReplay = "20241219-171205.rep";
const std::string kForeignReplay = "20241218-090000.rep";

class MenusByGamepad : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ =
            std::filesystem::temp_directory_path() / ("zentrova-menus-pad-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_ / "data" / "zentrova" / "replays");
        review_ = std::filesystem::path(ZENTROVA_REVIEW_DIR) / "menus";
        std::filesystem::create_directories(review_);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
        WriteSavedRuns();
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            if (attempt > 0) SDL_Delay(200);
            started_ = kit::Init(kit::Config{}) == 0;
        }
        ASSERT_TRUE(started_);
        CDataFolder::SetRoot(ZENTROVA_DATA_DIR);
        g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
        g_pWorld = new CWorld;
        g_pWorld->HiScoreFile = CHiScoreFile((scratch_ / "score.dat").string(), "");
        g_pWorld->PracticeBestsFile = CPracticeBests((scratch_ / "practice.dat").string(), "");
        g_pWorld->TopTenFile = CTopTenFile((scratch_ / "topten.dat").string(), "");
        std::ofstream(scratch_ / "topten.dat") << "zentrova-scores 1\n41000 2024-12-19T17:12:05 2 1 "
                                               << kGoodReplay << "\n9000 2024-12-17T20:00:00 1 0 -\n";
        g_pWorld->MeasureFrameTime();
        g_pWorld->LoadAssets();
        g_pWorld->SetupCamera();
        g_pWorld->GameMenus = 1;
        g_pWorld->LivePlay = true;
        g_pWorld->ContinuesAllowed = 3;
        SeedRand(5);
        loop_ = std::make_unique<CFrameLoop>();
    }
    void TearDown() override {
        pad_.Unplug();
        loop_.reset();
        delete g_pWorld;
        g_pWorld = nullptr;
        if (started_) kit::End();
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        std::filesystem::remove_all(scratch_);
    }
    // A game's short replay, as the game saves one: START, and the opening a moment later.
    void WriteSavedRuns() const {
        const std::filesystem::path replays = scratch_ / "data" / "zentrova" / "replays";
        std::ofstream(replays / kGoodReplay) << "zentrova-replay 2\nframe-time 0.0168\nhi-score 100000\n1\n"
                                                "10 Z\n12\n20 Z\n22\n30 Z\n32\n40 Z\n42\n60 Z\n62\n240\n"
                                                "final-reach 2\nfinal-score 41000\n";
        std::ofstream(replays / kForeignReplay) << "zentrova-replay 9\nframe-time 0.0168\n";
    }
    // Passes of the main loop, each followed by the replay its screens asked to watch, as the game's
    // own loop does.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop_->Pass();
            ASSERT_EQ(CReplayWatch::WatchAsked(), CReplayWatch::End::Back);
        }
    }
    void Tap(SDL_GameControllerButton button) {
        pad_.Button(button, true);
        Frames(4);
        pad_.Button(button, false);
        Frames(4);
    }
    void Shot(const std::string& name) {
        kit::RequestScreenshot((review_ / (name + ".png")).string());
        Frames(1);
        EXPECT_TRUE(std::filesystem::exists(review_ / (name + ".png"))) << name;
    }
    static const CTitle* TheTitle() {
        const CTaskList& list = *g_pWorld->pSystemListList;
        return list.Count() > 0 ? dynamic_cast<const CTitle*>(list.pSentinel->pNext) : nullptr;
    }
    template <typename Screen> static Screen* Open() {
        const CTaskList& list = *g_pWorld->pGameSystemList;
        return list.Count() > 0 ? dynamic_cast<Screen*>(list.pSentinel->pNext) : nullptr;
    }
    std::string Settings() const {
        std::ifstream in(scratch_ / "config" / "zentrova" / "settings.ini");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path scratch_, review_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    bool started_ = false;
    std::unique_ptr<CFrameLoop> loop_;
    e2e::VirtualGamepad pad_;
};

TEST_F(MenusByGamepad, EveryScreenOfTheTitle) {
    new CTitle();
    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Frames(10);
    for (int i = 0; i < 4; ++i) {
        Tap(SDL_CONTROLLER_BUTTON_A);
    }
    Frames(10);
    ASSERT_NE(TheTitle(), nullptr);
    ASSERT_EQ(TheTitle()->MenuShown, 1);
    Shot("title");

    // PRACTICE, reached with the stick.
    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTY, 100);
    Frames(4);
    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(4);
    EXPECT_EQ(TheTitle()->Cursor, 1);
    Tap(SDL_CONTROLLER_BUTTON_A);
    CPracticeScreen* practice = Open<CPracticeScreen>();
    ASSERT_NE(practice, nullptr);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(practice->Menu.Cursor, 1);
    Shot("practice");
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Open<CPracticeScreen>(), nullptr);
    EXPECT_EQ(TheTitle()->Cursor, 1);

    // REPLAYS: one that can't be played says why, X asks before deleting, B keeps it, and A on the
    // other watches it to its end and comes back here.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    CReplaysScreen* replays = Open<CReplaysScreen>();
    ASSERT_NE(replays, nullptr);
    ASSERT_EQ(replays->Runs.size(), 2u);
    EXPECT_EQ(replays->Runs[0].Name, kGoodReplay);
    Shot("replays");
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(replays->Note.find("version 9"), std::string::npos) << replays->Note;
    Shot("replays-cant-be-played");
    Tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(replays->Asking, 1);
    Shot("replays-delete");
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(replays->Asking, 0);
    EXPECT_EQ(replays->Runs.size(), 2u);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    CWorld* const home = g_pWorld;
    const float titleTime = TheTitle()->Timer;
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(g_pWorld, home);
    EXPECT_EQ(Open<CReplaysScreen>(), replays) << "back on the screen it was watched from";
    EXPECT_EQ(g_pWorld->WatchProblem, "");
    EXPECT_LT(TheTitle()->Timer - titleTime, 0.5f) << "the title waited while the replay played";
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Open<CReplaysScreen>(), nullptr);

    // SCORES, and the top game's replay watched from there.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    CScoresScreen* scores = Open<CScoresScreen>();
    ASSERT_NE(scores, nullptr);
    ASSERT_EQ(scores->Rows.size(), 2u);
    Shot("scores");
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(Open<CScoresScreen>(), scores);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(scores->Note, "NO REPLAY OF THIS GAME WAS KEPT");
    Tap(SDL_CONTROLLER_BUTTON_B);

    // OPTIONS: every page; the music a step down and a continue more, written as they change; a
    // key's choice left with B.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    COptionsScreen* options = Open<COptionsScreen>();
    ASSERT_NE(options, nullptr);
    Shot("options");
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(options->Page, COptionsScreen::kDisplay);
    Shot("options-display");
    Tap(SDL_CONTROLLER_BUTTON_B);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(options->Page, COptionsScreen::kSound);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(options->Settings.MusicVolume, 95);
    Shot("options-sound");
    Tap(SDL_CONTROLLER_BUTTON_B);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(options->Page, COptionsScreen::kControls);
    Shot("options-controls");
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(options->Choosing, 0);
    Shot("options-choosing-a-key");
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(options->Choosing, -1);
    EXPECT_EQ(options->Page, COptionsScreen::kControls) << "B left the choice, not the page";
    Tap(SDL_CONTROLLER_BUTTON_B);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(options->Page, COptionsScreen::kGame);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(g_pWorld->ContinuesAllowed, 4);
    Shot("options-game");
    Tap(SDL_CONTROLLER_BUTTON_B);
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(Open<COptionsScreen>(), nullptr);
    EXPECT_EQ(Settings(), "music_volume = 95\ncontinues = 4\n");

    // Round past EXIT to START, which starts the game.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(TheTitle()->Cursor, 5);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(TheTitle()->Cursor, 0);
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(70);
    EXPECT_NE(dynamic_cast<const COpening*>(g_pWorld->pSystemListList->pSentinel->pNext), nullptr);
}

} // namespace
