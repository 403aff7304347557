// Ways out of the fade to black and of an ending started over play: the pause menu's TITLE, a game
// over, the ending's own end and Escape. Each must end on a title screen alone (or a clean shutdown),
// with no task, script or pause left over; the sanitizer build runs these too.
#include <gtest/gtest.h>

#include <string>

#include "EndingFixture.h"
#include "flow/GameSystem.h"

namespace {

enum class Stage { FadeToBlack, EndingOverPlay };
const char* Name(Stage stage) {
    return stage == Stage::FadeToBlack ? "fade to black" : "ending over play";
}

class EndingLeavesNothingTest : public EndingFixture {
protected:
    // The stage in play, then the fade to black or an ending straight over it, a second under way.
    void Begin(Stage stage) {
        PlayAStage();
        if (stage == Stage::FadeToBlack) {
            new CEndingInBlack();
        } else {
            new CEnding();
        }
        Frames(60);
        ASSERT_NE(World().pPlayer, nullptr) << "the heroine is still in play";
    }

    void ChooseTitleFromThePause() {
        Press({kit::Key::P});
        ASSERT_EQ(World().PauseFlag, 1);
        Press({kit::Key::Down});
        Press({kit::Key::Z});
    }

    // Seven hits, and the fade or the ending begins just before her fall takes her out of the
    // picture: the game-over screen comes in the middle of it.
    void BeginAsSheFalls(Stage stage) {
        PlayAStage();
        for (int hit = 0; hit < 7; ++hit) {
            player_->TakeHit();
        }
        FramesUntil([&] { return player_->fPos.y < 160.0f; }, 600);
        ASSERT_NE(World().pPlayer, nullptr);
        if (stage == Stage::FadeToBlack) {
            new CEndingInBlack();
        } else {
            new CEnding();
        }
        const int frames = FramesUntil([] { return World().pGameSystemList->Count() > 0; }, 600);
        ASSERT_EQ(World().pGameSystemList->Count(), 1);
        if (stage == Stage::FadeToBlack) {
            EXPECT_LT(frames, 119) << "the game over comes before the fade is complete";
            EXPECT_EQ(Ending(), nullptr);
        }
    }

    void ExpectTitleAloneAfterAWhile() {
        FramesUntil([] { return TitleShown(); }, 8000);
        EXPECT_TRUE(TitleAlone());
        EXPECT_EQ(World().pScript, nullptr);
        EXPECT_EQ(World().PauseFlag, 0);
        EXPECT_EQ(World().pPlayer, nullptr);
        Frames(30);
        EXPECT_TRUE(TitleAlone());
    }
};

TEST_F(EndingLeavesNothingTest, PauseTitleDuringTheFadeOrTheEnding) {
    for (Stage stage : {Stage::FadeToBlack, Stage::EndingOverPlay}) {
        SCOPED_TRACE(Name(stage));
        Begin(stage);
        ChooseTitleFromThePause();
        ExpectTitleAloneAfterAWhile();
        World().ClearAllButGameSystem();
    }
}

TEST_F(EndingLeavesNothingTest, GameOverDuringTheFadeOrTheEnding) {
    for (Stage stage : {Stage::FadeToBlack, Stage::EndingOverPlay}) {
        SCOPED_TRACE(Name(stage));
        BeginAsSheFalls(stage);
        ExpectTitleAloneAfterAWhile();
        World().ClearAllButGameSystem();
    }
}

// Straight over play the ending still has the HUD beside it; the title must not inherit it.
TEST_F(EndingLeavesNothingTest, AnEndingOverPlayRunsToItsEndAndLeavesOnlyTheTitle) {
    Begin(Stage::EndingOverPlay);
    ExpectTitleAloneAfterAWhile();
}

// Escape ends the run at once; the world's shutdown (TearDown here, as at the end of a run) then
// deletes whatever is in the middle of its course.
class EscapeDuringTheEnding : public EndingLeavesNothingTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(EscapeDuringTheEnding, EndsTheRunAndShutsDownCleanly) {
    Begin(GetParam());
    Hold({kit::Key::Escape});
    EXPECT_FALSE(Frame());
}

INSTANTIATE_TEST_SUITE_P(FadeAndEnding, EscapeDuringTheEnding,
                         ::testing::Values(Stage::FadeToBlack, Stage::EndingOverPlay));

} // namespace
