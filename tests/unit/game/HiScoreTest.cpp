// The high score: what start-up reads from each kind of file, what a game's end and exit write,
// the per-user fallback for a read-only data folder, and that a write cut short keeps the old score.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "GameFixture.h"
#include "flow/GameSystem.h"
#include "flow/ScriptCreators.h"
#include "scene/EndingInBlack.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string LittleEndian(int value) {
    const auto raw = static_cast<uint32_t>(value);
    return std::string{char(raw & 0xff), char(raw >> 8 & 0xff), char(raw >> 16 & 0xff),
                       char(raw >> 24 & 0xff)};
}

std::optional<int> ReadScore(const std::string& path) {
    int value = 0;
    if (!CHiScoreFile(path, "").Read(&value)) {
        return std::nullopt;
    }
    return value;
}

class HiScoreTest : public GameFixture {};

TEST_F(HiScoreTest, StartUpReadsTheFileAndNeverStartsBelowTheDefault) {
    const struct {
        const char* name;
        std::optional<std::string> contents; // nullopt: no file
        int saved;
        int hiScore;
        int fileAfterLoad;
    } cases[] = {
        {"missing file is created", std::nullopt, 100000, 100000, 100000},
        {"empty file", std::string(), 0, 100000, -1},
        {"low score", LittleEndian(5000), 5000, 100000, 5000},
        {"high score", LittleEndian(250000), 250000, 250000, 250000},
        {"short file", std::string("\x01\x02", 2), 0, 100000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ScorePath());
        if (c.contents) {
            WriteBytes(ScorePath(), *c.contents);
        }
        World().SavedHiScore = 0;
        World().LoadHiScore();
        EXPECT_EQ(World().SavedHiScore, c.saved);
        EXPECT_EQ(World().HiScore, c.hiScore);
        if (c.fileAfterLoad >= 0) {
            EXPECT_EQ(ReadScore(ScorePath()), c.fileAfterLoad);
        }
    }
}

TEST_F(HiScoreTest, ExitWritesTheHighScoreReached) {
    WriteBytes(ScorePath(), LittleEndian(5000));
    World().LoadHiScore();
    World().HiScore = 123456;
    delete g_pWorld;
    g_pWorld = nullptr;
    EXPECT_EQ(ReadScore(ScorePath()), 123456);
    g_pWorld = new CWorld; // for the fixture's tear-down
    g_pWorld->HiScoreFile = CHiScoreFile((Scratch() / "other.dat").string(), "");
}

// A game that ends above the saved record writes it at once (the exit write may never come); one
// that ends below it, or a replay being watched, writes nothing. Either way the run is reported.
TEST_F(HiScoreTest, AGameEndingWithANewRecordSavesItAtOnce) {
    const struct {
        int saved;
        int hiScore; // when the game ends
        bool keepRecords;
        std::optional<int> onFile;
    } cases[] = {
        {150000, 180000, true, 180000},
        {150000, 150000, true, 150000},
        {150000, 180000, false, 150000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hiScore) + (c.keepRecords ? " played" : " watched"));
        WriteBytes(ScorePath(), LittleEndian(c.saved));
        World().LoadHiScore();
        World().HiScore = c.hiScore;
        World().Score = 4200;
        World().KeepRecords = c.keepRecords;
        std::optional<int> reported;
        World().OnGameEnded = [&](int score) { reported = score; };
        World().GameEnded();
        EXPECT_EQ(ReadScore(ScorePath()), c.onFile);
        EXPECT_EQ(reported, 4200);
    }
    World().KeepRecords = true;
}

// A game ends at game over, at the stage's ending line, or when the fade to black before the
// ending clears the stage; each saves the record and reports the game's score, not the cleared 0.
class GameEndingTest : public HiScoreTest {
protected:
    void ExpectAGameEnding(const std::function<void()>& end) {
        WriteBytes(ScorePath(), LittleEndian(100000));
        World().LoadHiScore();
        World().HiScore = World().Score = 123450;
        std::optional<int> reported;
        World().OnGameEnded = [&](int score) { reported = score; };
        end();
        EXPECT_EQ(ReadScore(ScorePath()), 123450);
        EXPECT_EQ(reported, 123450);
    }
};

TEST_F(GameEndingTest, GameOver) {
    ExpectAGameEnding([] { new CGameSystem(CGameSystem::kModeGameOver); });
}

TEST_F(GameEndingTest, TheStagesEndingLine) {
    ExpectAGameEnding([] { CreateScriptEnding(); });
}

TEST_F(GameEndingTest, TheFadeToBlackBeforeTheEnding) {
    ExpectAGameEnding([this] {
        new CEndingInBlack();
        Frames(150);
        EXPECT_EQ(World().Score, 0) << "the fade has cleared the stage";
    });
}

TEST_F(HiScoreTest, AWatchedReplayLeavesTheFileAsItWasAtExit) {
    WriteBytes(ScorePath(), LittleEndian(300000));
    World().LoadHiScore();
    World().HiScore = 120000; // where the replay's run started from
    World().KeepRecords = false;
    delete g_pWorld;
    g_pWorld = nullptr;
    EXPECT_EQ(ReadScore(ScorePath()), 300000);
    g_pWorld = new CWorld; // for the fixture's tear-down
    g_pWorld->HiScoreFile = CHiScoreFile((Scratch() / "other.dat").string(), "");
}

TEST_F(HiScoreTest, ReadOnlyDataFolderFallsBackToTheUserCopyWhichThenWins) {
    // A data folder whose "script" is a file can't hold score.dat, even for root.
    const std::filesystem::path data = Scratch() / "data";
    std::filesystem::create_directories(data);
    WriteBytes((data / "script").string(), "not a folder");
    const std::filesystem::path user = Scratch() / "xdg";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    const std::string oldRoot = CDataFolder::Root();
    CDataFolder::SetRoot(data.string());

    World().HiScoreFile = CHiScoreFile::InDataFolder();
    World().LoadHiScore();
    const std::string userScore = (user / "zentrova" / "score.dat").string();
    EXPECT_EQ(World().HiScore, 100000);
    EXPECT_EQ(ReadScore(userScore), 100000);

    // Once the data folder is writable again, the user copy still wins.
    std::filesystem::remove(data / "script");
    std::filesystem::create_directories(data / "script");
    WriteBytes((data / "script" / "score.dat").string(), LittleEndian(300000));
    ASSERT_TRUE(World().HiScoreFile.Write(200000));
    World().LoadHiScore();
    EXPECT_EQ(World().HiScore, 200000);
    EXPECT_EQ(World().HiScoreFile.ActivePath(), userScore);

    CDataFolder::SetRoot(oldRoot);
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

TEST_F(HiScoreTest, WriteCutShortBeforeTheRenameKeepsTheOldScore) {
    const CHiScoreFile file(ScorePath(), "");
    ASSERT_TRUE(file.Write(5000));
    // What a run dying mid-write leaves behind: a partial temporary beside the real file.
    WriteBytes(CHiScoreFile::TemporaryPath(ScorePath()), std::string("\x40\x42", 2));
    EXPECT_EQ(ReadScore(ScorePath()), 5000);
    ASSERT_TRUE(file.Write(7000));
    EXPECT_EQ(ReadScore(ScorePath()), 7000);
    EXPECT_FALSE(std::filesystem::exists(CHiScoreFile::TemporaryPath(ScorePath())));
}

TEST_F(HiScoreTest, NowhereToWriteIsAFailureNotACrash) {
    WriteBytes((Scratch() / "blocker").string(), "x");
    const CHiScoreFile file((Scratch() / "blocker" / "score.dat").string(), "");
    int value = 42;
    EXPECT_FALSE(file.Read(&value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(file.Write(1));
    World().HiScoreFile = file;
    World().LoadHiScore();
    EXPECT_EQ(World().SavedHiScore, 100000);
    EXPECT_EQ(World().HiScore, 100000);
}

// A record that can't be written (here a folder has taken the temporary file's place, which not even
// root can write over) keeps the old file and is said once, however often the game tries again.
TEST_F(HiScoreTest, ARecordThatCannotBeSavedKeepsTheOldFileAndIsSaidOnce) {
    WriteBytes(ScorePath(), LittleEndian(5000));
    World().HiScoreFile = CHiScoreFile(ScorePath(), "");
    World().LoadHiScore();
    const std::string blocker = CHiScoreFile::TemporaryPath(ScorePath());
    std::filesystem::create_directories(blocker);
    World().HiScore = 150000;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(World().SaveHiScore());
    World().GameEnded();
    EXPECT_FALSE(World().SaveHiScore());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentrova: the high score was not saved: " + ScorePath() +
                  ": cannot be written (Is a directory); the file "
                  "keeps the one it had\n");
    EXPECT_EQ(ReadScore(ScorePath()), 5000);
    EXPECT_EQ(World().SavedHiScore, 5000);

    std::filesystem::remove(blocker);
    EXPECT_TRUE(World().SaveHiScore());
    EXPECT_EQ(ReadScore(ScorePath()), 150000);
}

TEST_F(HiScoreTest, NegativeScoresSurviveTheRoundTrip) {
    const CHiScoreFile file(ScorePath(), "");
    ASSERT_TRUE(file.Write(-7));
    EXPECT_EQ(ReadScore(ScorePath()), -7);
}

} // namespace
