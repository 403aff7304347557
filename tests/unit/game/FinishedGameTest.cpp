// What a game leaves when it ends: how far it got (the stage section, the boss, the clear), the
// continues it took and the moment it ended, and its place in the top ten with its replay's name.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/TopTenFile.h"
#include "flow/GameSystem.h"
#include "flow/PracticePoints.h"
#include "flow/Script.h"
#include "flow/ScriptCreators.h"

namespace {

class FinishedGameTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        World().TopTenFile = CTopTenFile((Scratch() / "topten.dat").string(), "");
        points_ = CPracticePoints::OfStageFile();
        ASSERT_EQ(points_.back().What, CPracticePoint::Kind::FinalBoss);
    }
    void AtClock(int clock) {
        StartScript();
        World().pScript->TimeCounter = clock;
    }
    std::vector<CPracticePoint> points_;
};

// The clock stands still while a boss lives: a mid-boss's fight belongs to the section it ends.
TEST_F(FinishedGameTest, HowFarTheGameGotFollowsTheStageClock) {
    const CPracticePoint& first = points_[1];
    const CPracticePoint& second = points_[2];
    const CPracticePoint& boss = points_.back();
    const struct {
        int clock;
        std::string reached;
    } cases[] = {{0, "1"},
                 {first.Time - 1, "1"},
                 {first.Time, "1"},
                 {first.Time + 1, "2"},
                 {second.Time + 1, "3"},
                 {boss.Time - 1, std::to_string(static_cast<int>(points_.size()) - 1)},
                 {boss.Time, "boss"},
                 {boss.Time + 50, "boss"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        AtClock(c.clock);
        EXPECT_EQ(World().ReachedSoFar(), c.reached);
    }
    delete World().pScript;
    World().pScript = nullptr;
    EXPECT_EQ(World().ReachedSoFar(), "1") << "no stage in play";
}

TEST_F(FinishedGameTest, AGameReportsHowFarItGotItsContinuesAndWhenItEnded) {
    std::optional<CFinishedGame> reported;
    World().OnGameEnded = [&](const CFinishedGame& game) { reported = game; };
    AtClock(points_[1].Time + 10);
    World().Score = 12342;
    World().ContinuesTaken = 2;
    new CGameSystem(CGameSystem::kModeGameOver);
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(reported->Score, 12342);
    EXPECT_EQ(reported->Reached, "2");
    EXPECT_EQ(reported->Continues, 2);
    EXPECT_EQ(reported->Date.size(), std::string("2024-12-19T17:12:05").size()) << reported->Date;
    EXPECT_EQ(reported->Date[10], 'T');

    reported.reset();
    AtClock(points_.back().Time + 100);
    CreateScriptEnding();
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(reported->Reached, "clear");
}

// The top ten takes the game with its replay's name; the names it holds afterwards are the
// replays to keep, and a damaged table is said once however many games end.
TEST_F(FinishedGameTest, TheTopTenTakesTheGameAndNamesTheReplaysToKeep) {
    std::set<std::string> named = World().EnterTopTen({500, "2024-12-19T10:00:00", "2", 1}, "a.rep");
    EXPECT_EQ(named, (std::set<std::string>{"a.rep"}));
    named = World().EnterTopTen({700, "2024-12-19T11:00:00", "boss", 0}, "");
    EXPECT_EQ(named, (std::set<std::string>{"a.rep"})) << "a game whose replay wasn't kept names none";
    std::string problem;
    const std::vector<CTopTenRow> rows = World().TopTenFile.Read(&problem);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Score, 700);
    EXPECT_EQ(rows[1].Replay, "a.rep");

    std::ofstream((Scratch() / "topten.dat").string()) << "scrambled";
    testing::internal::CaptureStderr();
    World().EnterTopTen({100, "2024-12-19T12:00:00", "1", 0}, "b.rep");
    std::ofstream((Scratch() / "topten.dat").string()) << "scrambled again";
    World().EnterTopTen({100, "2024-12-19T12:00:01", "1", 0}, "c.rep");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zentrova: " + (Scratch() / "topten.dat").string() +
                        ": not a table of scores; the table starts again\n");
}

} // namespace
