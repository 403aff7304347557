// The high score: what start-up reads from each kind of file, what a game's end and exit write, that
// nothing lowers it, the per-user fallback for a read-only data folder, and that a write cut short
// keeps the old score.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/AtomicFile.h"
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
        World().OnGameEnded = [&](const CFinishedGame& game) { reported = game.Score; };
        World().GameEnded(CWorld::GameEnd::Over);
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
        World().OnGameEnded = [&](const CFinishedGame& game) { reported = game.Score; };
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

// Another copy of the game, started from the same file, sets a record while this one sits on the
// title: neither this one's game ending below it nor its exit may lower the file.
TEST_F(HiScoreTest, AnotherCopysRecordIsNeverLowered) {
    WriteBytes(ScorePath(), LittleEndian(120000));
    World().LoadHiScore();
    ASSERT_TRUE(CHiScoreFile(ScorePath(), "").Raise(149401)); // the other copy's game over
    World().Score = World().HiScore = 130000;
    World().GameEnded(CWorld::GameEnd::Over);
    EXPECT_EQ(ReadScore(ScorePath()), 149401);
    EXPECT_EQ(World().SavedHiScore, 149401);
    EXPECT_EQ(World().HiScore, 130000) << "the run's own record stays as it was played";
    delete g_pWorld;
    g_pWorld = nullptr;
    EXPECT_EQ(ReadScore(ScorePath()), 149401);
    g_pWorld = new CWorld; // for the fixture's tear-down
    g_pWorld->HiScoreFile = CHiScoreFile((Scratch() / "other.dat").string(), "");
}

// The data folder's file is the record while its folder can be written, whatever the per-user copy
// says; where it can't be (here its script folder isn't there, which even root can't write into),
// the per-user copy takes the larger of the two.
TEST_F(HiScoreTest, TheUserCopyServesOnlyADataFolderThatCannotBeWritten) {
    const std::string primary = (Scratch() / "data" / "script" / "score.dat").string();
    const std::string user = (Scratch() / "xdg" / "zentrova" / "score.dat").string();
    std::filesystem::create_directories(Scratch() / "xdg" / "zentrova");
    const CHiScoreFile file(primary, user);

    std::filesystem::create_directories(Scratch() / "data" / "script");
    WriteBytes(primary, LittleEndian(149401));
    WriteBytes(user, LittleEndian(100000)); // left by a run on an empty data folder
    int value = 0;
    ASSERT_TRUE(file.Read(&value));
    EXPECT_EQ(value, 149401);
    EXPECT_EQ(file.ActivePath(), primary);
    ASSERT_TRUE(file.Raise(100000));
    EXPECT_EQ(ReadScore(primary), 149401);
    EXPECT_EQ(ReadScore(user), 100000) << "a writable data folder's save goes nowhere else";

    std::filesystem::remove_all(Scratch() / "data" / "script");
    EXPECT_EQ(file.ActivePath(), user);
    ASSERT_TRUE(file.Read(&value));
    EXPECT_EQ(value, 100000);
    ASSERT_TRUE(file.Raise(120000));
    EXPECT_EQ(ReadScore(user), 120000);
    ASSERT_TRUE(file.Raise(110000));
    EXPECT_EQ(ReadScore(user), 120000);
    std::filesystem::remove(user);
    EXPECT_FALSE(file.Read(&value));
    ASSERT_TRUE(file.Raise(5000));
    EXPECT_EQ(ReadScore(user), 5000);
}

// A save that finds the record's place changed since start-up says where it is now, once.
TEST_F(HiScoreTest, ASaveThatMovesTheRecordSaysSo) {
    const std::filesystem::path script = Scratch() / "data" / "script";
    const std::string primary = (script / "score.dat").string();
    const std::string user = (Scratch() / "xdg" / "zentrova" / "score.dat").string();
    std::filesystem::create_directories(script);
    WriteBytes(primary, LittleEndian(150000));
    World().HiScoreFile = CHiScoreFile(primary, user);
    World().LoadHiScore();
    World().HiScore = 160000;
    std::filesystem::rename(script, Scratch() / "data" / "moved");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(World().SaveHiScore());
    World().HiScore = 170000;
    EXPECT_TRUE(World().SaveHiScore());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentrova: the high score is kept in " + user + " from now on (it was in " + primary + ")\n");
    EXPECT_EQ(ReadScore(user), 170000);

    std::filesystem::rename(Scratch() / "data" / "moved", script);
    World().HiScore = 180000;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(World().SaveHiScore());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentrova: the high score is kept in " + primary + " from now on (it was in " + user + ")\n");
    EXPECT_EQ(ReadScore(primary), 180000);
}

// A run killed mid-save leaves its temporary file; the next save clears it.
TEST_F(HiScoreTest, WriteCutShortBeforeTheRenameKeepsTheOldScore) {
    const CHiScoreFile file(ScorePath(), "");
    WriteBytes(ScorePath(), LittleEndian(5000));
    const std::string leftover = CAtomicFile::TemporaryPrefix(ScorePath()) + "Ab3dE9";
    WriteBytes(leftover, std::string("\x40\x42", 2));
    EXPECT_EQ(ReadScore(ScorePath()), 5000);
    ASSERT_TRUE(file.Raise(7000));
    EXPECT_EQ(ReadScore(ScorePath()), 7000);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Scratch())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"score.dat"});
}

TEST_F(HiScoreTest, NowhereToWriteIsAFailureNotACrash) {
    WriteBytes((Scratch() / "blocker").string(), "x");
    const CHiScoreFile file((Scratch() / "blocker" / "score.dat").string(), "");
    int value = 42;
    EXPECT_FALSE(file.Read(&value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(file.Raise(1));
    World().HiScoreFile = file;
    World().LoadHiScore();
    EXPECT_EQ(World().SavedHiScore, 100000);
    EXPECT_EQ(World().HiScore, 100000);
}

// A record that can't be written keeps the old file and is said once, however often the game tries
// again. Here the file's name is so long that no temporary name beside it fits the folder, which
// not even root can get round.
TEST_F(HiScoreTest, ARecordThatCannotBeSavedKeepsTheOldFileAndIsSaidOnce) {
    const std::string path = (Scratch() / std::string(250, 's')).string();
    WriteBytes(path, LittleEndian(5000));
    World().HiScoreFile = CHiScoreFile(path, "");
    World().LoadHiScore();
    World().HiScore = 150000;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(World().SaveHiScore());
    World().GameEnded(CWorld::GameEnd::Over);
    EXPECT_FALSE(World().SaveHiScore());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentrova: the high score was not saved: " + path +
                  ": cannot be written (File name too long); the file keeps the one it had\n");
    EXPECT_EQ(ReadScore(path), 5000);
    EXPECT_EQ(World().SavedHiScore, 5000);
}

// A file the game can't read is not written over blind: what it holds may be the record.
TEST_F(HiScoreTest, AFileThatCannotBeReadIsLeftAlone) {
    std::filesystem::remove(ScorePath());
    std::filesystem::create_directories(ScorePath());
    std::string error;
    EXPECT_FALSE(CHiScoreFile(ScorePath(), "").Raise(150000, &error));
    EXPECT_EQ(error, ScorePath() + ": cannot be read (Is a directory)");
    EXPECT_TRUE(std::filesystem::is_directory(ScorePath()));
}

TEST_F(HiScoreTest, NegativeScoresSurviveTheRoundTrip) {
    std::filesystem::remove(ScorePath());
    const CHiScoreFile file(ScorePath(), "");
    ASSERT_TRUE(file.Raise(-7));
    EXPECT_EQ(ReadScore(ScorePath()), -7);
}

} // namespace
