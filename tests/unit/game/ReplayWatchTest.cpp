// Watching a saved replay from inside the game: it plays in a world of its own while the asking
// world waits, and the game comes back to that world exactly as it was, records and keys included;
// a replay that can't be read or no longer plays as recorded is one line for the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameFixture.h"
#include "app/ReplayWatch.h"
#include "flow/Title.h"

namespace {

class ReplayWatchTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        home_ = g_pWorld;
        title_ = new CTitle();
        Frames(30);
    }
    std::string WriteReplay(const std::string& body) const {
        const std::string path = (Scratch() / "watched.rep").string();
        std::ofstream(path) << "zentrova-replay 2\nframe-time 0.0168\nhi-score 250000\ncontinues 3\n" << body;
        return path;
    }
    std::string ScoreFileBytes() const {
        std::ifstream in(ScorePath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    CWorld* home_ = nullptr;
    CTitle* title_ = nullptr;
};

// The START of the replay's own title leads into its opening; none of that touches the title
// waiting here, the random generator's place, the high score or the keys' override.
TEST_F(ReplayWatchTest, AWatchPlaysOutInAWorldOfItsOwnAndComesBack) {
    const std::string path = WriteReplay("1\n10 Z\n12\n20 Z\n22\n30 Z\n32\n40 Z\n42\n60 Z\n62\n200\n");
    const float titleTime = title_->Timer;
    const int lists = World().AllObjCount();
    SeedRand(4242);
    const unsigned int random = RandState();
    World().HiScore = 123456;
    const std::string scoreFile = ScoreFileBytes();
    const int64_t before = kit::NowMicros();

    EXPECT_EQ(CReplayWatch::Watch(path), CReplayWatch::End::Back);

    EXPECT_EQ(g_pWorld, home_);
    EXPECT_EQ(World().WatchProblem, "");
    EXPECT_EQ((kit::NowMicros() - before) / 16800, 200) << "the replay's 200 frames were played";
    EXPECT_EQ(title_->Timer, titleTime) << "the waiting title stood still";
    EXPECT_EQ(World().AllObjCount(), lists);
    EXPECT_EQ(RandState(), random);
    EXPECT_EQ(World().HiScore, 123456);
    EXPECT_EQ(ScoreFileBytes(), scoreFile);
    EXPECT_FALSE(std::filesystem::exists(Scratch() / "user")) << "no record was kept anywhere";
    Hold({kit::Key::Z});
    EXPECT_TRUE(kit::KeyDown(kit::Key::Z)) << "the keys' override is this world's again";
    ReleaseAll();
    Frames(5);
    EXPECT_GT(title_->Timer, titleTime) << "and the title goes on";
}

TEST_F(ReplayWatchTest, AReplayThatCantBeWatchedIsOneLineForTheScreen) {
    const struct {
        const char* name;
        std::string body;
        const char* said;
    } cases[] = {
        {"damaged", "10 Jump\n", "unknown key \"Jump\""},
        {"drifted", "1\n100\ncheck 60 0123456789abcdef\n",
         "it no longer plays as recorded: it stopped at 0:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(CReplayWatch::Watch(WriteReplay(c.body)), CReplayWatch::End::Back);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_pWorld, home_);
        EXPECT_NE(World().WatchProblem.find(c.said), std::string::npos) << World().WatchProblem;
        EXPECT_EQ(World().WatchProblem.find('\n'), std::string::npos);
    }
}

// A screen's request waits for the pass to end; a run the player isn't playing asks for nothing.
TEST_F(ReplayWatchTest, ARequestIsTakenOnceAndOnlyFromThePlayersOwnGame) {
    World().LivePlay = false;
    CReplayWatch::Request("/some/replay.rep");
    EXPECT_FALSE(CReplayWatch::Take().has_value());
    World().LivePlay = true;
    CReplayWatch::Request("/some/replay.rep");
    EXPECT_EQ(CReplayWatch::Take(), "/some/replay.rep");
    EXPECT_FALSE(CReplayWatch::Take().has_value());
    EXPECT_EQ(CReplayWatch::WatchAsked(), CReplayWatch::End::Back);
}

} // namespace
