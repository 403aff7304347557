// Stage practice: the points found in a stage, the script skipped to a point's clock as a whole
// game has it there, a practice game started at each point of the shipped stage, and its score,
// which raises the point's best and never the high score.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/PracticeGame.h"
#include "flow/PracticePoints.h"
#include "flow/Script.h"
#include "flow/System.h"
#include "player/Player.h"
#include "scene/Opening.h"

namespace {

using Kind = CPracticePoint::Kind;

// The script lives only inside this call, while the points are returned by value and outlast it.
std::vector<CPracticePoint> PointsOf(const std::string& text) {
    std::istringstream in(text);
    CScript stage;
    stage.Load(in);
    return CPracticePoints::Of(stage);
}

// The number counts mid-bosses from one and is 0 for the start and the final boss. The line counts
// from one in the stage text, comments included, and is 0 for the start, which belongs to no line.
struct Expected {
    Kind what;
    int number;
    int clock;
    int line;
};

TEST(PracticePoints, FoundTenSecondsBeforeEachBoss) {
    // A point's clock is the boss's time less 100 ticks: 1350 gives 1250. It never goes below
    // zero, so a boss at 10 gives 0 and takes the place of the start. It also stays behind the
    // boss ahead: 530 less 100 is 430, but the boss at 500 would still be to come there, so the
    // point is 501. A line whose time runs backwards, 400 after 500, ends the search, and the boss
    // at 900 gets no point.
    const struct {
        const char* name;
        const char* stage;
        std::vector<Expected> points;
    } cases[] = {
        {"no stage lines", "// nothing\n", {{Kind::Start, 0, 0, 0}}},
        {"mid-bosses and the boss",
         "enemy enemy01 20 440.0 300.0 10 0\n"
         "enemy enemy01 1350 480.0 300.0 33 101\n"
         "enemy enemy01 2280 480.0 300.0 24 100\n"
         "enemy enemy01 3220 480.0 300.0 35 101\n"
         "enemy enemy01 3800 480.0 300.0 45 0\n"
         "black black 3830\n",
         {{Kind::Start, 0, 0, 0},
          {Kind::MidBoss, 1, 1250, 2},
          {Kind::MidBoss, 2, 2180, 3},
          {Kind::MidBoss, 3, 3120, 4},
          {Kind::FinalBoss, 0, 3700, 5}}},
        {"a boss at the very start is the start's",
         "enemy enemy01 10 480.0 300.0 45 0\n",
         {{Kind::FinalBoss, 0, 0, 1}}},
        {"a point never starts before the boss ahead of it",
         "enemy enemy01 500 480.0 300.0 33 101\nenemy enemy01 530 480.0 300.0 34 100\n",
         {{Kind::Start, 0, 0, 0}, {Kind::MidBoss, 1, 400, 1}, {Kind::MidBoss, 2, 501, 2}}},
        {"two bosses on one tick share a point",
         "enemy enemy01 500 480.0 300.0 33 101\nenemy enemy01 500 380.0 300.0 34 100\n",
         {{Kind::Start, 0, 0, 0}, {Kind::MidBoss, 1, 400, 1}}},
        {"entries and formations of bosses count, a plain 45 in a formation is a mid-boss",
         "enemyent enemyentry 300 400.0 290.0 9 23\nenemyfor formation 900 480.0 300.0 7 45 0 2 2\n",
         {{Kind::Start, 0, 0, 0}, {Kind::MidBoss, 1, 200, 1}, {Kind::MidBoss, 2, 800, 2}}},
        {"commented-out bosses and other colours give none",
         "/*\nenemy enemy01 500 480.0 300.0 33 101\n*/\n// enemy enemy01 600 480.0 300.0 45 0\n"
         "enemy enemy01 700 480.0 300.0 32 4\nenemy enemy01 800 480.0 300.0 36 4\n",
         {{Kind::Start, 0, 0, 0}}},
        {"a line behind its time stops the stage: the bosses after it can't be reached",
         "enemy enemy01 500 480.0 300.0 33 101\nenemy enemy01 400 480.0 300.0 10 0\n"
         "enemy enemy01 900 480.0 300.0 45 0\n",
         {{Kind::Start, 0, 0, 0}, {Kind::MidBoss, 1, 400, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPracticePoint> points = PointsOf(c.stage);
        // This has to be fatal, as the loop indexes both lists with one counter.
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].What, c.points[i].what) << i;
            EXPECT_EQ(points[i].Number, c.points[i].number) << i;
            EXPECT_EQ(points[i].Clock, c.points[i].clock) << i;
            EXPECT_EQ(points[i].Line, c.points[i].line) << i;
        }
    }
}

TEST(PracticePoints, NamesSayWhatComes) {
    // A point as constructed is already the start of the stage, with no field set.
    CPracticePoint point;
    EXPECT_EQ(point.Name(), "STAGE START");
    point.What = Kind::MidBoss;
    point.Number = 2;
    EXPECT_EQ(point.Name(), "MID-BOSS 2");
    // The number is still 2 here, and the name leaves it out: only a mid-boss shows its number.
    point.What = Kind::FinalBoss;
    EXPECT_EQ(point.Name(), "FINAL BOSS");
}

class PracticeTest : public GameFixture {
protected:
    // The state of a stepped script, frame by frame: clock, sub-timer, pending lines, the next line.
    struct ScriptState {
        int clock;
        float subTimer;
        int pending;
        int nextTime;
        // The sub-timer is compared exactly, not within a tolerance. A skipped script that only
        // came close would drift from the whole one as the frames add up.
        bool operator==(const ScriptState& o) const {
            return clock == o.clock && subTimer == o.subTimer && pending == o.pending &&
                   nextTime == o.nextTime;
        }
    };
    // The entries form a ring closed by the sentinel, so the first pending line is the one after
    // it. When that is the sentinel itself nothing is left, which reads as -1, a time that no line
    // of this stage has.
    static ScriptState StateOf(const CScript& script) {
        const CScriptEntry* next = script.pSentinel->pNext;
        return {script.TimeCounter, script.SubTimer, script.EntryCount,
                next == script.pSentinel ? -1 : next->Time};
    }
    // A stage of lines that bring nobody (formations of an unknown kind), so the script can step
    // in a world of its own.
    static CScript* Stage() {
        // The times give the skip its edge cases: a line at 0, two neighbouring ticks at 35 and
        // 36, two lines sharing tick 36, and a gap before 80.
        std::istringstream in("enemyfor formation 0 0 0 99 10 0 0 0\n"
                              "enemyfor formation 35 0 0 99 10 0 0 0\n"
                              "enemyfor formation 36 0 0 99 10 0 0 0\n"
                              "enemyfor formation 36 0 0 99 10 0 0 0\n"
                              "enemyfor formation 80 0 0 99 10 0 0 0\n");
        auto* script = new CScript;
        script->Load(in);
        script->Hold = 0;
        return script;
    }
};

// Skipped to a clock, the script goes on exactly as a whole stage does from the frame its clock
// first showed that tick.
TEST_F(PracticeTest, ASkippedScriptStepsAsTheWholeStageFromItsClock) {
    // 35 and 36 fall on lines, which must still be pending after the skip. 10 and 50 fall in gaps,
    // and 0 skips nothing.
    for (int clock : {0, 10, 35, 36, 50}) {
        SCOPED_TRACE(clock);
        CScript* whole = Stage();
        World().pScript = whole;
        // For clock 0 the loop ends before any step. For the others the tick alone is not enough:
        // the sub-timer must also have moved above zero, and the first frame where both hold is
        // where the comparison starts.
        while (!(whole->TimeCounter == clock && (clock == 0 || whole->SubTimer > 0.0f))) {
            whole->Step();
        }
        // The states are copies of plain values, so they stay good after the whole script is
        // deleted. The 400 frames are recorded here and replayed against the skipped script below.
        std::vector<ScriptState> expected;
        for (int frame = 0; frame < 400; ++frame) {
            whole->Step();
            expected.push_back(StateOf(*whole));
        }
        delete whole;
        CScript* skipped = Stage();
        // Stage() leaves Hold at 0, so it is set here to let the check after the skip prove that
        // SkipTo clears it.
        skipped->Hold = 1;
        skipped->SkipTo(clock);
        World().pScript = skipped;
        EXPECT_EQ(skipped->Hold, 0);
        for (int frame = 0; frame < 400; ++frame) {
            skipped->Step();
            // A fatal check stops at the first frame that differs. Later frames build on earlier
            // ones, so they would only repeat the same failure.
            ASSERT_TRUE(StateOf(*skipped) == expected[frame]) << "frame " << frame;
        }
        // The world must let go of the script before it is deleted, or it would be left holding a
        // freed pointer in the next round and in the teardown.
        World().pScript = nullptr;
        delete skipped;
    }
}

TEST_F(PracticeTest, EachPointOfTheShippedStageStartsPlayThere) {
    // Opening the file here only gives a missing stage a clear message, before the count of points
    // fails for a less obvious reason.
    std::ifstream file(CDataFolder::Path("script/script01.txt"));
    ASSERT_TRUE(file) << "the stage is copied with the data";
    const std::vector<CPracticePoint> points = CPracticePoints::OfStageFile();
    ASSERT_GE(points.size(), 5u) << "the start, three mid-bosses and the boss";
    EXPECT_EQ(points.back().What, Kind::FinalBoss);
    GiveRealSounds();
    // n is the number that Start takes, counted from one, so its point is points[n - 1].
    for (size_t n = 1; n <= points.size(); ++n) {
        SCOPED_TRACE(n);
        // The expected number of lines is counted from a second, untouched load of the stage, so
        // it does not rely on the skip it is meant to check.
        CScript whole;
        std::ifstream stage(CDataFolder::Path("script/script01.txt"));
        whole.Load(stage);
        int pending = 0;
        for (const CScriptEntry* e = whole.pSentinel->pNext; e != whole.pSentinel; e = e->pNext) {
            // A line exactly at the point's clock is still to come: for clock 1250 a line at 1249
            // is gone and one at 1250 counts.
            pending += e->Time >= points[n - 1].Clock ? 1 : 0;
        }
        ASSERT_TRUE(CPracticeGame::Start(static_cast<int>(n)));
        EXPECT_EQ(World().PracticePoint, static_cast<int>(n));
        EXPECT_EQ(World().PracticeClock, points[n - 1].Clock);
        ASSERT_NE(World().pScript, nullptr);
        EXPECT_EQ(World().pScript->TimeCounter, points[n - 1].Clock);
        EXPECT_EQ(World().pScript->EntryCount, pending);
        EXPECT_EQ(World().pScript->Hold, 0);
        EXPECT_EQ(TasksOf<CSystem>(*World().pSystemListList).size(), 1u);
        EXPECT_TRUE(TasksOf<COpening>(*World().pSystemListList).empty());
        ASSERT_NE(World().pPlayer, nullptr);
        EXPECT_EQ(World().pPlayer->iLife, 6);
        EXPECT_EQ(World().pPlayer->fEntryTime, 0.0f) << "her entry still flies her in";
        EXPECT_EQ(World().pBackGroundList->Count(), 1);
        EXPECT_EQ(World().BgmNo, 0);
        EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 1);
        EXPECT_EQ(World().pEnemyList->Count(), 0) << "what earlier lines brought is not there";
        // The system list needs a clear of its own. Without both, the next round would find this
        // game's tasks there, and the check for exactly one CSystem would fail.
        World().ClearAllButSystem();
        World().pSystemListList->Clear();
    }
    // These are the values just outside the range at both ends, and a negative one. A refused
    // start must leave the world as empty as the last round left it, with no half-made game.
    for (int bad : {0, -1, static_cast<int>(points.size()) + 1}) {
        EXPECT_FALSE(CPracticeGame::Start(bad)) << bad;
        EXPECT_EQ(World().pPlayer, nullptr);
        EXPECT_EQ(World().pScript, nullptr);
        EXPECT_EQ(World().PracticePoint, 0);
    }
}

TEST_F(PracticeTest, ItsScoreRaisesThePointsBestAndNeverTheHighScore) {
    ASSERT_TRUE(CPracticeGame::Start(2));
    // Both are set after the start, so the sums below begin from known values whatever the files
    // hold.
    World().HiScore = 100000;
    World().PracticeBest = 300;
    // The score grows 200, 300, 301, 250301. The best of 300 holds while the score is below or
    // equal to it and then follows it point by point. The last sum is also far above the high
    // score of 100000, which still must not move.
    const struct {
        int added;
        int best;
    } additions[] = {{200, 300}, {100, 300}, {1, 301}, {250000, 250301}};
    for (const auto& a : additions) {
        World().AddScore(a.added);
        EXPECT_EQ(World().PracticeBest, a.best);
        EXPECT_EQ(World().HiScore, 100000);
    }
    // The log holds what was drawn, so a frame has to run before the new best can be looked for.
    // The best is shown in place of the high score, not next to it.
    Frame();
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), "    BEST:250301"));
    EXPECT_FALSE(DrewText(kit::PreviousFrameLog(), "HI-SCORE:100000"));
}

// Its game over keeps the score as the point's best, beside the high score, whose file it leaves
// as it was.
TEST_F(PracticeTest, ItsEndKeepsTheBestAndLeavesTheHighScoreFile) {
    World().PracticeBestsFile =
        CPracticeBests((Scratch() / "practice.dat").string(), (Scratch() / "user" / "practice.dat").string());
    World().LoadHiScore();
    std::ifstream before(ScorePath(), std::ios::binary);
    const std::string scoreBytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    // The bytes alone would not reveal a file rewritten with the same contents; the write time
    // does. Reading the time throws if the file is missing, so it must exist by now.
    const auto written = std::filesystem::last_write_time(ScorePath());
    ASSERT_TRUE(CPracticeGame::Start(3));
    // The bests are stored by clock and not by point number, so this is the key of the line to
    // look for. It is taken while the game still runs.
    const int clock = World().PracticeClock;
    World().AddScore(4321);
    World().GameEnded(CWorld::GameEnd::Over);
    std::string problem;
    // at() throws when the clock has no entry, so a score that was not kept fails the test here
    // instead of reading as 0.
    EXPECT_EQ(World().PracticeBestsFile.Read(&problem).at(clock), 4321);
    EXPECT_TRUE(problem.empty());
    std::ifstream after(ScorePath(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()),
              scoreBytes);
    EXPECT_EQ(std::filesystem::last_write_time(ScorePath()), written);
    World().ClearAllButSystem();
    EXPECT_EQ(World().PracticePoint, 0) << "the next game is a whole one";
}

} // namespace
