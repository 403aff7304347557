// The heroine flown with a gamepad in a real window: the game reads the pad through the kit as it
// reads the keyboard, so the stick moves her, A fires, and a pad pulled out and plugged back in
// takes over again.
#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "VirtualGamepad.h"
#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "app/HiScoreFile.h"
#include "app/World.h"
#include "kit.h"
#include "player/Player.h"
#include "task/Maths.h"

namespace {

// Flies the heroine in a real window with a virtual pad, whose changes take effect as the frame
// loop runs. SetUp makes the scratch folder, the kit, the world and the loop in that order, and
// TearDown takes them down in reverse, so the world is deleted before the kit ends. The test sets
// the pad, runs some frames and then compares her position or the number of shots.
class GamepadHeroine : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::filesystem::temp_directory_path() / ("zentrova-pad-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch_);
        ASSERT_EQ(kit::Init(kit::Config{}), 0);
        CDataFolder::SetRoot(ZENTROVA_DATA_DIR);
        g_hFontDefault = kit::CreateFont("", 12, -1, kit::FontType::Plain);
        g_pWorld = new CWorld;
        // The score file lies in the scratch folder, so a run leaves no scores behind once
        // TearDown has removed it.
        g_pWorld->HiScoreFile = CHiScoreFile((scratch_ / "score.dat").string(), "");
        g_pWorld->MeasureFrameTime();
        g_pWorld->LoadAssets();
        g_pWorld->SetupCamera();
        // A fixed seed makes the Rand() sequence the same in each run.
        SeedRand(5);
        loop_ = std::make_unique<CFrameLoop>();
    }
    void TearDown() override {
        pad_.Unplug();
        loop_.reset();
        delete g_pWorld;
        g_pWorld = nullptr;
        kit::End();
        std::filesystem::remove_all(scratch_);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            loop_->Pass();
    }

    std::filesystem::path scratch_;
    std::unique_ptr<CFrameLoop> loop_;
    e2e::VirtualGamepad pad_;
};

TEST_F(GamepadHeroine, TheStickFliesHerAndAFires) {
    CPlayer* heroine = new CPlayer();
    // Measuring starts only when her entry time has reached 1, so the pad is plugged in after
    // that.
    while (heroine->fEntryTime < 1.0f)
        Frames(1);
    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Frames(3);

    const float startX = heroine->fPos.x;
    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, -100);
    Frames(20);
    const float leftX = heroine->fPos.x;
    EXPECT_LT(leftX, startX - 1.0f) << "the stick pushed left flies her left";

    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad_.Button(SDL_CONTROLLER_BUTTON_A, true);
    // The highest count over the twenty frames is kept, since a shot may be gone again by the last
    // one.
    int most = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        most = std::max(most, g_pWorld->pShotList->Count());
    }
    EXPECT_GT(most, 0) << "A held fires";
    // A new starting point for the second flight, because the first has already moved her from
    // startX.
    const float firedX = heroine->fPos.x;
    pad_.Button(SDL_CONTROLLER_BUTTON_A, false);

    pad_.Unplug();
    // Frames run between unplugging and plugging in, so the game passes through a time without the
    // pad.
    Frames(3);
    ASSERT_TRUE(pad_.Plug()) << SDL_GetError();
    Frames(3);
    pad_.Stick(SDL_CONTROLLER_AXIS_LEFTX, 100);
    Frames(20);
    EXPECT_GT(heroine->fPos.x, firedX + 1.0f) << "plugged back in, the pad flies her again";
}

} // namespace
