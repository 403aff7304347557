// The top ten: a game entering at each place and one that doesn't, ties with the earlier game above,
// damaged and newer files named and left alone until a game enters, and the per-user copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/TopTenFile.h"

namespace {

// Runs the score table against real files in a scratch folder and compares both the rows read back
// and the exact text on disk. Each test writes a starting file or none, enters games through
// Enter, then looks at the place given, the problem reported and what the file holds. File()
// builds a new object for each call, so what one step leaves for the next has to pass through the
// disk. Places count from 1, and 0 means the game did not enter.
class TopTenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The serial is static because each test gets a new fixture object. It keeps the tests of
        // one process apart, and the process id keeps apart test runs going on at the same time.
        static int serial = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("zentrova-topten-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // folder can't fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string PathOf(const char* name) const { return (folder_ / name).string(); }
    // SetUp doesn't make the "user" folder, so a save to the second path has to create it.
    CTopTenFile File() const { return CTopTenFile(PathOf("topten.dat"), PathOf("user/topten.dat")); }
    void Write(const std::string& text) const {
        // Binary mode keeps line ends and odd bytes as given. The unnamed stream closes at the end
        // of the statement, so the text is on disk before the next read.
        std::ofstream(PathOf("topten.dat"), std::ios::binary) << text;
    }
    std::string Text() const {
        std::ifstream in(PathOf("topten.dat"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Games of 1000, 900, ..., 100 played in that order, a minute apart.
    void WriteFullTable() const {
        std::string text = "zentrova-scores 1\n";
        for (int i = 0; i < 10; ++i) {
            // The first row is "1000 2024-12-19T10:00:00 1 0 g0.rep" and the last "100
            // 2024-12-19T10:09:00 1 1 g9.rep". The minute is written as 0 and one digit, which
            // holds for up to ten rows.
            text += std::to_string(1000 - 100 * i) + " 2024-12-19T10:0" + std::to_string(i) + ":00 " +
                    std::to_string(i % 3 + 1) + " " + std::to_string(i % 4) + " g" + std::to_string(i) +
                    ".rep\n";
        }
        Write(text);
    }
    // The default date is later than those of the full table, so a tie there is a later game
    // against an earlier one.
    static CTopTenRow Game(int score, const char* date = "2024-12-20T09:00:00") {
        return {score, date, "boss", 2, "new.rep"};
    }

    std::filesystem::path folder_;
};

TEST_F(TopTenFileTest, AGameGoesInAtItsPlaceOrNotAtAll) {
    const struct {
        int score;
        int place;
    } cases[] = {{1500, 1}, {1000, 2}, {999, 2}, {901, 2}, {850, 3}, {550, 6}, {101, 10}, {100, 0}, {5, 0}};
    // 850 has 1000 and 900 above it and takes place 3. 1000 ties the top row and goes below it, to
    // place 2. 100 ties the tenth row, would be eleventh, and so stays out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        WriteFullTable();
        const std::string before = Text();
        // Starting at -1 tells a place that was never set from the 0 of a game that didn't enter.
        int place = -1;
        std::string problem, error;
        ASSERT_TRUE(File().Enter(Game(c.score), &place, &problem, &error)) << error;
        EXPECT_EQ(problem, "");
        EXPECT_EQ(place, c.place);
        const std::vector<CTopTenRow> rows = File().Read(&problem);
        ASSERT_EQ(rows.size(), 10u);
        if (c.place == 0) {
            EXPECT_EQ(Text(), before) << "a game that doesn't enter leaves the file as it was";
            continue;
        }
        EXPECT_EQ(rows[c.place - 1], Game(c.score));
        // A game entering above tenth pushes out the 100 and leaves the 200 last; one entering
        // tenth is the last row itself.
        EXPECT_EQ(rows.back().Score, c.place == 10 ? c.score : 200) << "the tenth game before drops out";
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GE(rows[i - 1].Score, rows[i].Score);
        }
    }
}

TEST_F(TopTenFileTest, TheFirstGamesFillTheTableAndTiesKeepTheEarlierGameAbove) {
    const struct {
        int score;
        const char* date;
        int place;
    } games[] = {{500, "2024-12-19T10:00:00", 1}, {700, "2024-12-19T10:10:00", 1},
                 {500, "2024-12-19T10:20:00", 3}, {500, "2024-12-19T10:30:00", 4},
                 {700, "2024-12-19T10:40:00", 2}, {0, "2024-12-19T10:50:00", 6}};
    // The second 500 finds 700 and 500 above it and takes place 3, the third takes 4. The second
    // 700 goes below the first, to place 2. The 0 still enters, at 6, because the table has room.
    for (const auto& game : games) {
        SCOPED_TRACE(game.date);
        int place = -1;
        std::string problem, error;
        ASSERT_TRUE(File().Enter(Game(game.score, game.date), &place, &problem, &error)) << error;
        EXPECT_EQ(place, game.place);
    }
    std::string problem;
    const std::vector<CTopTenRow> rows = File().Read(&problem);
    const std::vector<std::string> dates = {"2024-12-19T10:10:00", "2024-12-19T10:40:00",
                                            "2024-12-19T10:00:00", "2024-12-19T10:20:00",
                                            "2024-12-19T10:30:00", "2024-12-19T10:50:00"};
    ASSERT_EQ(rows.size(), dates.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Date, dates[i]) << i;
    }
    EXPECT_EQ(problem, "");
}

// A file that can't be read as a table is named once a read and counts as empty; reading never
// changes it, and only a game entering replaces it. A newer game's file is never replaced.
TEST_F(TopTenFileTest, ADamagedFileIsNamedCountsAsEmptyAndIsReplacedOnlyWhenAGameEnters) {
    const struct {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"empty", "", "not a table of scores"},
        {"another file",
         "\x7f"
         "ELF\x02\x01",
         "not a table of scores"},
        {"a cut row", "zentrova-scores 1\n900 2024-12-19T10:00:00 boss\n", ":2: damaged"},
        {"a bad date", "zentrova-scores 1\n900 yesterday boss 0 -\n", ":2: damaged"},
        {"a path for a replay", "zentrova-scores 1\n900 2024-12-19T10:00:00 2 0 ../../x.rep\n",
         ":2: damaged"},
        {"out of order", "zentrova-scores 1\n800 2024-12-19T10:00:00 2 0 -\n900 2024-12-19T10:00:00 2 0 -\n",
         ":3: damaged"},
        {"eleven rows",
         [] {
             std::string text = "zentrova-scores 1\n";
             for (int i = 0; i < 11; ++i) {
                 text += "100 2024-12-19T10:00:00 1 0 -\n";
             }
             return text;
         }(),
         ":12: damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        std::string problem;
        EXPECT_TRUE(File().Read(&problem).empty());
        EXPECT_NE(problem.find(PathOf("topten.dat")), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(Text(), c.text) << "reading leaves it as it is";
        int place = -1;
        std::string error;
        // Cleared so that the check below sees what Enter says, not what Read left.
        problem.clear();
        ASSERT_TRUE(File().Enter(Game(300), &place, &problem, &error)) << error;
        EXPECT_EQ(place, 1);
        EXPECT_NE(problem.find(c.said), std::string::npos) << "the save names it too";
        // Good rows of a damaged file go too: the 800 that was readable in "out of order" is not
        // kept.
        EXPECT_EQ(Text(), "zentrova-scores 1\n300 2024-12-20T09:00:00 boss 2 new.rep\n");
    }
}

TEST_F(TopTenFileTest, ANewerGamesFileIsReadAsEmptyAndNeverReplaced) {
    const std::string newer = "zentrova-scores 2\nwhatever the next version writes\n";
    Write(newer);
    std::string problem, error;
    EXPECT_TRUE(File().Read(&problem).empty());
    EXPECT_NE(problem.find("newer game (version 2)"), std::string::npos) << problem;
    int place = -1;
    // Enter still succeeds, so place 0 is the sign that the score was not kept, though 999999
    // would top most tables.
    ASSERT_TRUE(File().Enter(Game(999999), &place, &problem, &error)) << error;
    EXPECT_EQ(place, 0);
    EXPECT_EQ(Text(), newer);
}

// Without a data folder to write in, the table lives in the per-user copy.
TEST_F(TopTenFileTest, WithoutTheDataFolderThePerUserCopyServes) {
    const CTopTenFile file((folder_ / "no-such-folder" / "topten.dat").string(), PathOf("user/topten.dat"));
    int place = -1;
    std::string problem, error;
    ASSERT_TRUE(file.Enter(Game(1234), &place, &problem, &error)) << error;
    EXPECT_EQ(place, 1);
    EXPECT_EQ(file.ActivePath(), PathOf("user/topten.dat"));
    EXPECT_EQ(file.Read(&problem), std::vector<CTopTenRow>{Game(1234)});
    // The missing data folder must not be created as a side effect of trying it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
}

TEST(TopTenRow, HowFarAGameGotReads) {
    EXPECT_EQ(CTopTenRow::ReachedText("1"), "SECTION 1");
    EXPECT_EQ(CTopTenRow::ReachedText("4"), "SECTION 4");
    EXPECT_EQ(CTopTenRow::ReachedText("boss"), "BOSS");
    EXPECT_EQ(CTopTenRow::ReachedText("clear"), "CLEAR");
}

} // namespace
