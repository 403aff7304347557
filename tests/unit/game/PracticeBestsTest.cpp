// The practice bests file: what each kind of file on disk reads as, what keeping a score does to
// it (a best is never lowered, a damaged file is replaced only by a score worth keeping, a newer
// game's file never), and the per-user copy for a data folder that can't be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/PracticeBests.h"

namespace {

// Each test has a temporary folder to itself. practice.dat sits directly in it, and the per-user
// copy belongs in a "user" subfolder that SetUp does not make.
class PracticeBestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        // The process id keeps two test runs at once out of each other's folder, and the static
        // serial, which goes on counting from test to test, does the same for tests inside one
        // process.
        folder_ = std::filesystem::temp_directory_path() /
                  ("zentrova-practice-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path() const { return (folder_ / "practice.dat").string(); }
    // Each call builds a new object over the same two paths, so a test that calls it twice has to
    // find its data on disk and not in the memory of an earlier object.
    CPracticeBests File() const {
        return CPracticeBests(Path(), (folder_ / "user" / "practice.dat").string());
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line runs. Binary mode keeps bytes such as \xff and the line ends as given.
    void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    // A missing file gives nullopt and an empty one gives "", which lets a case demand that
    // nothing was written at all.
    std::optional<std::string> Text() const {
        std::ifstream in(Path(), std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
};

// After the header comes one "clock score" line for each point, in rising clock order: 1250 800 is
// a best of 800 at clock 1250.
const char* const kGood = "zentrova-practice 1\n0 1200\n1250 800\n";

TEST_F(PracticeBestsTest, EachFileReadsAsItsTable) {
    const struct {
        const char* name;
        std::optional<std::string> text; // nullopt: no file
        std::map<int, int> bests;
        const char* problem; // in the one line said, or "" for none
    } cases[] = {
        {"no file", std::nullopt, {}, ""},
        {"a good file", std::string(kGood), {{0, 1200}, {1250, 800}}, ""},
        {"blank lines", std::string("zentrova-practice 1\n\n0 5\n\n"), {{0, 5}}, ""},
        {"empty", std::string(""), {}, "cannot be read"},
        {"not ours", std::string("hello\n0 5\n"), {}, "not a practice file"},
        {"cut short", std::string("zentrova-practice 1\n0 1200\n125"), {}, ":3: damaged"},
        {"noise", std::string("zentrova-practice 1\n\x01\x02 \xff\n"), {}, ":2: damaged"},
        {"a negative score", std::string("zentrova-practice 1\n0 -5\n"), {}, ":2: damaged"},
        {"a point twice", std::string("zentrova-practice 1\n0 5\n0 6\n"), {}, ":3: damaged"},
        {"too large", std::string("zentrova-practice 1\n0 99999999999\n"), {}, ":2: damaged"},
        {"a newer game's", std::string("zentrova-practice 2\n0 5 extra\n"), {}, "written by a newer game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the file of the case before has to go, or "no file" would
        // depend on its place in the table.
        std::filesystem::remove(Path());
        if (c.text) {
            Write(*c.text);
        }
        std::string problem;
        EXPECT_EQ(File().Read(&problem), c.bests);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problem.empty()) << problem;
        } else {
            // Searching backwards from position 0 can only match at the very start, so this asks
            // that the message begins with the path.
            EXPECT_EQ(problem.rfind(Path(), 0), 0u) << "names the file: " << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        }
    }
}

TEST_F(PracticeBestsTest, KeepingAScoreNeverLowersABestAndSparesAFileUntilItIsWorthIt) {
    // The best is replaced only by a strictly higher score: against 800, 801 is written, while 800
    // leaves the text as it was. A point not in the file is put in by clock, so 700 lands between
    // 0 and 1250.
    const struct {
        const char* name;
        std::optional<std::string> before;
        int clock, score;
        std::optional<std::string> after;
    } cases[] = {
        {"the first best", std::nullopt, 1250, 900, "zentrova-practice 1\n1250 900\n"},
        {"nothing scored writes nothing", std::nullopt, 0, 0, std::nullopt},
        {"a better score", std::string(kGood), 1250, 801, "zentrova-practice 1\n0 1200\n1250 801\n"},
        {"the same score", std::string(kGood), 1250, 800, std::string(kGood)},
        {"a lower score", std::string(kGood), 0, 1199, std::string(kGood)},
        {"a new point joins in order", std::string(kGood), 700, 5,
         "zentrova-practice 1\n0 1200\n700 5\n1250 800\n"},
        {"a damaged file and nothing scored", std::string("zentrova-practice 1\nbroken\n"), 0, 0,
         "zentrova-practice 1\nbroken\n"},
        {"a damaged file and a score", std::string("zentrova-practice 1\nbroken\n"), 0, 10,
         "zentrova-practice 1\n0 10\n"},
        {"a newer game's file", std::string("zentrova-practice 2\n0 5\n"), 0, 99999,
         "zentrova-practice 2\n0 5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path());
        if (c.before) {
            Write(*c.before);
        }
        std::string problem, error;
        // True does not mean that something was written: the call also succeeds when the score is
        // too low, when nothing was scored, and when a newer game's file turns 99999 away.
        EXPECT_TRUE(File().Keep(c.clock, c.score, &problem, &error)) << error;
        EXPECT_EQ(Text(), c.after);
        // Whichever way the call went, no temporary file may stay behind beside the real one.
        EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
    }
}

// Two copies of the game: the one that saves second reads the file again first.
TEST_F(PracticeBestsTest, ABestAnotherCopySavedMeanwhileIsKept) {
    // This object reads the empty table first, so whatever it may remember is out of date once the
    // other one has saved.
    const CPracticeBests mine = File();
    std::string problem, error;
    EXPECT_TRUE(mine.Read(&problem).empty());
    const CPracticeBests theirs = File();
    ASSERT_TRUE(theirs.Keep(0, 5000, &problem, &error));
    ASSERT_TRUE(theirs.Keep(1250, 70, &problem, &error));
    // Judged against the empty table read earlier, 3000 would look like a first best and overwrite
    // 5000. Against the file as it now stands it loses, while 90 beats the 70 at clock 1250, so
    // the result mixes both copies' scores.
    ASSERT_TRUE(mine.Keep(0, 3000, &problem, &error));
    ASSERT_TRUE(mine.Keep(1250, 90, &problem, &error));
    EXPECT_EQ(Text(), "zentrova-practice 1\n0 5000\n1250 90\n");
}

TEST_F(PracticeBestsTest, AnUnwritableDataFolderLeavesTheBestInTheUserFolder) {
    const std::string user = (folder_ / "user" / "practice.dat").string();
    // Neither folder exists at this point. The data folder is not made for the save, but the user
    // folder has to be, or the score could not be read back below.
    const CPracticeBests file((folder_ / "no such folder" / "practice.dat").string(), user);
    std::string problem, error;
    ASSERT_TRUE(file.Keep(0, 77, &problem, &error)) << error;
    EXPECT_EQ(file.ActivePath(), user);
    EXPECT_EQ(file.Read(&problem), (std::map<int, int>{{0, 77}}));
    const CPracticeBests nowhere((folder_ / "no such folder" / "practice.dat").string(), "");
    // A save that finds no place to write is a failure, and its reason comes in error, not in
    // problem.
    EXPECT_FALSE(nowhere.Keep(0, 77, &problem, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

} // namespace
