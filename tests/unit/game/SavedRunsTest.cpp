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

TEST_F(SavedRunsTest, TheFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    EXPECT_EQ(CSavedRuns::InUserFolder().LastPath(),
              (folder_ / "zentrova" / "replays" / "last.rep").string());
    old ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

} // namespace
