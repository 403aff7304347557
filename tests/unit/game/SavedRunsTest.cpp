// Saved runs: every finished game becomes last.rep, and best.rep when it beats the best run's
// own final score (or no readable best run is there), and is never written over blind; a folder
// that can't be written is a one-line failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Replay.h"
#include "app/SavedRuns.h"
#include "app/UserFolders.h"

namespace {

std::string RunText(int score) {
    return "zentrova-replay 1\nframe-time 0.0168\nhi-score 100000\n1\n40 Z\nfinal-score " +
           std::to_string(score) + "\n";
}

std::optional<int> ScoreIn(const std::string& path) {
    CReplay replay;
    std::string error;
    if (!replay.Load(path, error)) {
        return std::nullopt;
    }
    return replay.FinalScore();
}

class SavedRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("zentrova-runs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(SavedRunsTest, TheLastRunAlwaysTheBestOnlyWhenBeaten) {
    const struct {
        const char* best; // what best.rep holds before; nullptr = no file
        int score;        // the game that ends now
        std::optional<int> bestAfter;
    } cases[] = {
        {nullptr, 500, 500},
        {"zentrova-replay 1\nframe-time 0.0168\nfinal-score 900\n", 500, 900},
        {"zentrova-replay 1\nframe-time 0.0168\nfinal-score 900\n", 900, 900},
        {"zentrova-replay 1\nframe-time 0.0168\nfinal-score 900\n", 901, 901},
        {"zentrova-replay 1\nframe-time 0.0168\n", 10, 10},
        {"garbage\n", 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.best ? c.best : "(none)") + " / " + std::to_string(c.score));
        std::filesystem::remove_all(folder_);
        const CSavedRuns runs((folder_ / "replays").string());
        if (c.best != nullptr) {
            std::filesystem::create_directories(folder_ / "replays");
            std::ofstream(runs.BestPath()) << c.best;
        }
        std::string error;
        ASSERT_TRUE(runs.Keep(RunText(c.score), c.score, &error)) << error;
        EXPECT_EQ(ScoreIn(runs.LastPath()), c.score);
        EXPECT_EQ(ScoreIn(runs.BestPath()), c.bestAfter);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "replays")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"best.rep", "last.rep"}));
    }
}

// A best run that is there but can't be read may be the better one: it is left as it is, and the
// failure is one line naming it. The last run is kept all the same.
TEST_F(SavedRunsTest, ABestRunThatCannotBeReadIsNeverWrittenOver) {
    const CSavedRuns runs((folder_ / "replays").string());
    std::filesystem::create_directories(runs.BestPath());
    std::string error;
    EXPECT_FALSE(runs.Keep(RunText(10), 10, &error));
    EXPECT_EQ(error, runs.BestPath() + ": cannot be read (Is a directory)");
    EXPECT_TRUE(std::filesystem::is_directory(runs.BestPath()));
    EXPECT_EQ(ScoreIn(runs.LastPath()), 10);
}

TEST_F(SavedRunsTest, AFolderThatCannotBeMadeIsAOneLineFailure) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "blocker") << "a file where the folder should be";
    const CSavedRuns runs((folder_ / "blocker" / "replays").string());
    std::string error;
    EXPECT_FALSE(runs.Keep(RunText(10), 10, &error));
    EXPECT_NE(error.find("last.rep"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every game has a file of its own named by the second it ended; a second game of that second
// (another copy of the game, a quick game over) takes the next number, and none is written over.
TEST_F(SavedRunsTest, EachGameIsKeptInAFileNamedByItsEnd) {
    const CSavedRuns runs((folder_ / "replays").string());
    const struct {
        const char* date;
        const char* name;
    } games[] = {{"2024-12-19T17:12:05", "20241219-171205.rep"},
                 {"2024-12-19T17:12:05", "20241219-171205-2.rep"},
                 {"2024-12-19T17:12:05", "20241219-171205-3.rep"},
                 {"2025-01-02T03:04:05", "20250102-030405.rep"}};
    int score = 100;
    for (const auto& game : games) {
        std::string name, error;
        ASSERT_TRUE(runs.Add(RunText(score), game.date, &name, &error)) << error;
        EXPECT_EQ(name, game.name);
        EXPECT_EQ(ScoreIn((folder_ / "replays" / name).string()), score);
        EXPECT_TRUE(CSavedRuns::IsGameFile(name));
        score += 100;
    }
    std::string name, error;
    EXPECT_FALSE(runs.Add(RunText(1), "yesterday", &name, &error));
    for (const char* other : {"last.rep", "best.rep", "20241219-171205.txt", "2024121-171205.rep", "x.rep",
                              "20241219-171205-0.rep", "20241219-171205-.rep"}) {
        EXPECT_FALSE(CSavedRuns::IsGameFile(other)) << other;
    }
}

// The newest twenty games stay, and every older one the top ten names; nothing else in the folder
// is touched.
TEST_F(SavedRunsTest, PruningKeepsTheNewestTwentyAndTheTopTensOwn) {
    const CSavedRuns runs((folder_ / "replays").string());
    std::vector<std::string> names;
    for (int i = 0; i < 26; ++i) {
        std::string name, error;
        const std::string date = "2024-12-" + std::to_string(10 + i) + "T10:00:00";
        ASSERT_TRUE(runs.Add(RunText(i), date, &name, &error)) << error;
        names.push_back(name);
    }
    std::string error;
    ASSERT_TRUE(runs.Keep(RunText(1), 1, &error)) << error;
    std::ofstream(folder_ / "replays" / "mine.rep") << RunText(7);
    runs.Prune({names[0], names[3]});
    std::vector<std::string> expected(names.begin() + 6, names.end());
    expected.insert(expected.end(), {names[0], names[3], "best.rep", "last.rep", "mine.rep"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder_ / "replays"), expected);
}

// Newest first, each with its score, how far it got and how long it plays; a file that can't be
// played is there with why, and last.rep and best.rep only where no game's own file is the same.
TEST_F(SavedRunsTest, TheListIsNewestFirstWithWhatEachHolds) {
    const CSavedRuns runs((folder_ / "replays").string());
    const std::string first = "zentrova-replay 2\nframe-time 0.0168\n1\n600 Z\n6000\nfinal-score 1200\n"
                              "final-reach boss\n";
    std::string name, error;
    ASSERT_TRUE(runs.Add(first, "2024-12-19T10:00:00", &name, &error)) << error;
    ASSERT_TRUE(runs.Keep(first, 1200, &error)) << error;
    ASSERT_TRUE(runs.Add("zentrova-replay 9\nframe-time 0.0168\n", "2024-12-19T11:00:00", &name, &error));
    ASSERT_TRUE(
        runs.Add("zentrova-replay 2\nframe-time 0.0168\n5 Jump\n", "2024-12-19T12:00:00", &name, &error));
    std::ofstream(folder_ / "replays" / "notes.txt") << "not a replay";
    const std::vector<CSavedRun> list = runs.List();
    ASSERT_EQ(list.size(), 3u) << "last.rep and best.rep are the first game's own";
    EXPECT_EQ(list[0].Name, "20241219-120000.rep");
    EXPECT_EQ(list[0].Problem, "damaged at line 3: unknown key \"Jump\"");
    EXPECT_EQ(list[1].Name, "20241219-110000.rep");
    EXPECT_EQ(list[1].Problem, "made by another version of the game (replay version 9)");
    EXPECT_EQ(list[2].Name, "20241219-100000.rep");
    EXPECT_EQ(list[2].Problem, "");
    EXPECT_EQ(list[2].Score, 1200);
    EXPECT_EQ(list[2].Reached, "boss");
    EXPECT_NEAR(list[2].Seconds, 6000 * 0.0168, 1e-3);
    EXPECT_GT(list[0].Ended, list[1].Ended);

    ASSERT_TRUE(runs.Keep(RunText(50), 50, &error)) << error;
    const std::vector<CSavedRun> again = runs.List();
    ASSERT_EQ(again.size(), 4u) << "a last run of its own shows";
    EXPECT_EQ(again[0].Name, "last.rep") << "written last, by the file's time";
    EXPECT_EQ(again[0].Score, 50);
}

TEST_F(SavedRunsTest, ADeletedReplayIsGoneAndOnlyNamesInTheFolderCanBe) {
    const CSavedRuns runs((folder_ / "replays").string());
    std::string name, error;
    ASSERT_TRUE(runs.Add(RunText(5), "2024-12-19T10:00:00", &name, &error)) << error;
    std::ofstream(folder_ / "outside.rep") << RunText(6);
    EXPECT_FALSE(runs.Remove("../outside.rep", &error));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "outside.rep"));
    EXPECT_TRUE(runs.Remove(name, &error)) << error;
    EXPECT_TRUE(runs.List().empty());
    EXPECT_FALSE(runs.Remove(name, &error));
    EXPECT_NE(error.find(name + ": cannot be deleted"), std::string::npos) << error;
}

TEST_F(SavedRunsTest, TheFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    EXPECT_EQ(CSavedRuns::InUserFolder().LastPath(),
              (folder_ / "zentrova" / "replays" / "last.rep").string());
    old ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

} // namespace
