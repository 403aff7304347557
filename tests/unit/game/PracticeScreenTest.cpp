// The PRACTICE screen: a row for each practice point of the shipped stage with its clock, what
// comes there and its best; Z fades into that point's practice game, X goes back to the title.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/PracticePoints.h"
#include "flow/PracticeScreen.h"
#include "flow/Title.h"
#include "player/Player.h"

namespace {

// "m:ss" of the stage clock, which ticks ten times a second.
std::string ClockOf(const CPracticePoint& point) {
    // Tenths are dropped, and seconds below ten get a leading zero: clock 1250 is 125 seconds,
    // which gives "2:05".
    const int seconds = point.Clock / 10;
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

class PracticeScreenTest : public GameFixture {
protected:
    // The base fixture goes first because the lines after it already use World(). The bests file
    // is pointed into the scratch folder, so the tests neither read nor change a player's own.
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
        World().GameMenus = 1;
        World().PracticeBestsFile = CPracticeBests((Scratch() / "practice.dat").string(),
                                                   (Scratch() / "user" / "practice.dat").string());
        points_ = CPracticePoints::OfStageFile();
        // The tests index points_[1] and points_[2]. A fatal failure in SetUp keeps the test body
        // from running, so they can't read past the end.
        ASSERT_GE(points_.size(), 3u) << "the shipped stage has mid-bosses and a final boss";
    }
    // Call this before Open(), so that the bests are on disk when the screen is made.
    void WriteBests(const std::string& text) const {
        std::ofstream((Scratch() / "practice.dat").string()) << text;
    }
    // The title is made before the screen, as the tests look for it in the system list afterwards.
    // The two frames with the keys released between them let a test's first Press start from keys
    // that are up, and leave a drawn frame in the log.
    CPracticeScreen* Open() {
        new CTitle();
        auto* screen = new CPracticeScreen();
        Frame();
        ReleaseAll();
        Frame();
        return screen;
    }

    std::vector<CPracticePoint> points_;
};

TEST_F(PracticeScreenTest, EachPointShowsItsClockWhatComesAndItsBest) {
    // Only the second point gets a best, so the first and last rows also show what a point without
    // one looks like: "-".
    WriteBests("zentrova-practice 1\n" + std::to_string(points_[1].Clock) + " 45600\n");
    CPracticeScreen* screen = Open();
    ASSERT_EQ(screen->Menu.Entries.size(), points_.size());
    const std::string& first = screen->Menu.Entries[0];
    EXPECT_EQ(first, "0:00\tSTAGE START\t-");
    EXPECT_EQ(screen->Menu.Entries[1], ClockOf(points_[1]) + "\tMID-BOSS 1\t45600");
    EXPECT_EQ(screen->Menu.Entries.back(), ClockOf(points_.back()) + "\tFINAL BOSS\t-");
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "PRACTICE"));
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "STAGE START"));
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "45600"));
}

TEST_F(PracticeScreenTest, ZFadesIntoThatPointsGame) {
    CPracticeScreen* screen = Open();
    // The cursor starts at row 0, so two presses reach index 2. Points are numbered from one,
    // which is why the game below starts at point 3 with the clock of points_[2].
    Press({kit::Key::Down});
    Press({kit::Key::Down});
    ASSERT_EQ(screen->Menu.Cursor, 2);
    Press({kit::Key::Z});
    int frames = 0;
    // The player appears only when the practice game has started. The limit of 200 frames turns a
    // fade that never ends into a failed check instead of a hang.
    while (World().pPlayer == nullptr && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * World().OneFrameTime, 1.0f, 0.1f) << "about a second to black";
    EXPECT_EQ(World().PracticePoint, 3);
    EXPECT_EQ(World().PracticeClock, points_[2].Clock);
    EXPECT_TRUE(TasksOf<CTitle>(*World().pSystemListList).empty());
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
    EXPECT_EQ(World().pBackGroundList->Count(), 1);
}

TEST_F(PracticeScreenTest, XGoesBackToTheTitle) {
    Open();
    Press({kit::Key::X});
    // Only the practice screen goes: the title made under it is still the single one, and no point
    // has been chosen.
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
    EXPECT_EQ(TasksOf<CTitle>(*World().pSystemListList).size(), 1u);
    EXPECT_EQ(World().PracticePoint, 0);
}

} // namespace
