// The SCORES and REPLAYS screens: the top ten and the saved replays as rows, a replay watched
// through the one watch call and the screen waiting for its end, a replay that can't be played
// saying why, and a replay deleted only once the question is answered yes, in the player's own game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameFixture.h"
#include "app/SavedRuns.h"
#include "flow/ReplaysScreen.h"
#include "flow/ScoresScreen.h"
#include "flow/Title.h"

namespace {

// Points the replay folder and the top ten file into the test's scratch folder, so the screens
// list just what a test wrote and deleting can't reach the player's own replays.
class ScreensTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GiveRealSounds();
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied before setenv, which may invalidate the pointer getenv gave. The optional keeps a
        // variable that was not set apart from one set to an empty string, so TearDown can restore
        // either.
        oldXdg_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", (Scratch() / "xdg").c_str(), 1);
        World().TopTenFile = CTopTenFile((Scratch() / "topten.dat").string(), "");
        World().GameMenus = 1;
        World().LivePlay = true;
        // The folder CSavedRuns::InUserFolder arrives at from the XDG_DATA_HOME set above; both
        // must change together.
        replays_ = Scratch() / "xdg" / "zentrova" / "replays";
        std::filesystem::create_directories(replays_);
        new CTitle();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left behind would send later
        // tests to this scratch folder.
        oldXdg_ ? setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        GameFixture::TearDown();
    }
    void WriteReplay(const char* name, const std::string& text) const {
        std::ofstream(replays_ / name) << text;
    }
    // The last key line is at frame 3000, and 3000 * 0.0168 is 50.4 seconds, which the REPLAYS
    // rows show as 0:50.
    static std::string GameText(int score, const char* reached) {
        return "zentrova-replay 2\nframe-time 0.0168\nhi-score 100000\n1\n3000\nfinal-reach " +
               std::string(reached) + "\nfinal-score " + std::to_string(score) + "\n";
    }
    // Opens the screen and lets the keys of its opening go.
    template <typename Screen> Screen* Open() {
        auto* screen = new Screen();
        Frame();
        return screen;
    }

    std::filesystem::path replays_;
    std::optional<std::string> oldXdg_;
};

TEST_F(ScreensTest, ScoresShowsTheTableAndWatchesAGamesReplay) {
    // The three rows cover a game whose replay is there, one whose named file is missing and one
    // with no file name at all.
    std::ofstream(Scratch() / "topten.dat") << "zentrova-scores 1\n"
                                               "95000 2024-12-19T17:12:05 clear 0 20241219-171205.rep\n"
                                               "41000 2024-12-18T09:30:00 boss 2 gone.rep\n"
                                               "12000 2024-12-17T20:00:00 2 1 -\n";
    WriteReplay("20241219-171205.rep", GameText(95000, "clear"));
    auto* screen = Open<CScoresScreen>();
    ASSERT_EQ(screen->Menu.Entries.size(), 3u);
    // The row number is added in front, the time of day is dropped, and a reach that is a number
    // is written as a section.
    EXPECT_EQ(screen->Menu.Entries[0], "1\t95000\t2024-12-19\tCLEAR\t0");
    EXPECT_EQ(screen->Menu.Entries[1], "2\t41000\t2024-12-18\tBOSS\t2");
    EXPECT_EQ(screen->Menu.Entries[2], "3\t12000\t2024-12-17\tSECTION 2\t1");
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "95000"));
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "SECTION 2"));

    Press({kit::Key::Z});
    EXPECT_EQ(World().WatchRequest, (replays_ / "20241219-171205.rep").string());
    // Cleared by hand, since no watch runs here to take the request; left in place, it would fail
    // the empty checks below.
    World().WatchRequest.clear();
    // A missing file and a "-" in the table end in the same note, and neither asks for a watch.
    for (int game : {1, 2}) {
        Press({kit::Key::Down});
        Press({kit::Key::Z});
        EXPECT_EQ(World().WatchRequest, "") << game;
        EXPECT_EQ(screen->Note, "NO REPLAY OF THIS GAME WAS KEPT");
    }
    const std::string problem = "it no longer plays as recorded: it stopped at 0:12";
    // Stands in for a watch that ended badly. The screen must move the text into its Note and
    // empty WatchProblem, so that it is taken once.
    World().WatchProblem = problem;
    Frame();
    EXPECT_EQ(screen->Note, problem) << "the watch's word is shown when the screen is back";
    EXPECT_EQ(World().WatchProblem, "");
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), problem));
    Press({kit::Key::X});
    EXPECT_EQ(World().pGameSystemList->Count(), 0);
}

TEST_F(ScreensTest, ScoresWithNoTableSaysSo) {
    std::ofstream(Scratch() / "topten.dat") << "not a table";
    // The complaint is printed while the screen opens, so the capture has to begin before Open.
    testing::internal::CaptureStderr();
    auto* screen = Open<CScoresScreen>();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a table of scores"), std::string::npos);
    EXPECT_TRUE(screen->Menu.Entries.empty());
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "NO GAMES YET"));
    // With no rows there is nothing under the cursor, and Z must do nothing.
    Press({kit::Key::Z});
    EXPECT_EQ(World().WatchRequest, "");
}

TEST_F(ScreensTest, ReplaysListsNewestFirstAndSaysWhyOneCantBePlayed) {
    WriteReplay("20241219-100000.rep", GameText(5000, "3"));
    // Version 7 is above the highest one Parse reads, 3, so this file is listed with a problem
    // instead of a score and a length.
    WriteReplay("20241219-110000.rep", "zentrova-replay 7\nframe-time 0.0168\n");
    WriteReplay("20241219-120000.rep", GameText(800, "1"));
    auto* screen = Open<CReplaysScreen>();
    ASSERT_EQ(screen->Menu.Entries.size(), 3u);
    // The date and time come from the file's name, not from the time it was written.
    EXPECT_EQ(screen->Menu.Entries[0], "2024-12-19 12:00\t800\tSECTION 1\t0:50");
    EXPECT_EQ(screen->Menu.Entries[1], "2024-12-19 11:00\t\tCAN'T BE PLAYED");
    EXPECT_EQ(screen->Menu.Entries[2], "2024-12-19 10:00\t5000\tSECTION 3\t0:50");
    EXPECT_EQ(screen->Note, "");
    Press({kit::Key::Down});
    EXPECT_EQ(screen->Note, "made by another version of the game (replay version 7)");
    // One more frame, so that the note set by the key press is in the log of a frame already
    // drawn.
    Frame();
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), screen->Note));
    Press({kit::Key::Z});
    EXPECT_EQ(World().WatchRequest, "") << "nothing to watch in it";
    // Moving on to a replay that can be played must empty the note again.
    Press({kit::Key::Down});
    EXPECT_EQ(screen->Note, "");
    Press({kit::Key::Z});
    EXPECT_EQ(World().WatchRequest, (replays_ / "20241219-100000.rep").string());
}

TEST_F(ScreensTest, ReplaysDeletesOnlyWhenTheQuestionIsAnsweredYes) {
    WriteReplay("20241219-100000.rep", GameText(5000, "3"));
    WriteReplay("20241219-120000.rep", GameText(800, "1"));
    auto* screen = Open<CReplaysScreen>();
    Press({kit::Key::C});
    // The newest replay, 12:00, is under the cursor, so the question is about that file.
    ASSERT_EQ(screen->Asking, 1);
    Frame();
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "DELETE THIS REPLAY?"));
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "20241219-120000.rep"));
    Press({kit::Key::Down});
    EXPECT_EQ(screen->Menu.Cursor, 0) << "the question has the keys";
    Press({kit::Key::X});
    EXPECT_EQ(screen->Asking, 0);
    EXPECT_EQ(World().pGameSystemList->Count(), 1) << "X answers no, and stays on the screen";
    EXPECT_TRUE(std::filesystem::exists(replays_ / "20241219-120000.rep"));

    Press({kit::Key::C});
    Press({kit::Key::Z});
    EXPECT_FALSE(std::filesystem::exists(replays_ / "20241219-120000.rep"));
    // The list is read again after the deletion, leaving the older replay as its one row.
    ASSERT_EQ(screen->Menu.Entries.size(), 1u);
    EXPECT_EQ(screen->Menu.Entries[0], "2024-12-19 10:00\t5000\tSECTION 3\t0:50");

    // The same two keys that deleted a file above must now leave it alone, since a run played back
    // from a replay sends its recorded keys through this screen too.
    World().LivePlay = false;
    Press({kit::Key::C});
    Press({kit::Key::Z});
    EXPECT_TRUE(std::filesystem::exists(replays_ / "20241219-100000.rep"))
        << "a replay's run deletes nothing";
}

} // namespace
