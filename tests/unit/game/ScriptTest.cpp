// The stage script: what the reader keeps of a stage file (comments, command forms, malformed and
// over-long lines), and when the clock fires its lines (order, hold, lines out of time order).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/Script.h"

namespace {

// What one entry holds, in a form a table can spell out.
struct Kept {
    // The command's word, worked out by CommandOf, because an entry holds function pointers and
    // not the word it was read from.
    std::string command;
    int time;
    float x, y;
    // Holds five numbers whatever the command; those a command doesn't use are expected to be 0,
    // so stray values are caught as well.
    std::vector<int> param;
    // Compares member by member, floats exactly. That works because the coordinates in the tables,
    // such as 410.5, have exact binary forms; a value such as 0.1f would need its f suffix to
    // match.
    bool operator==(const Kept&) const = default;
};

// GoogleTest finds this by argument lookup and uses it for each element when two lists differ;
// without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Kept& k) {
    out << k.command << " t=" << k.time << " (" << k.x << ", " << k.y << ")";
    for (int p : k.param) {
        out << " " << p;
    }
    return out;
}

// Tells the command from whichever creator pointer is set, taking the first in this order. An
// entry with none of the five gives "none", which matches no row of the tables.
std::string CommandOf(const CScriptEntry& e) {
    if (e.pfnEnemy != nullptr) {
        return "enemy";
    }
    if (e.pfnEntry != nullptr) {
        return "enemyent";
    }
    if (e.pfnFormation != nullptr) {
        return "enemyfor";
    }
    if (e.pfnEnding != nullptr) {
        return "ending";
    }
    return e.pfnBlack != nullptr ? "black" : "none";
}

// Walks the ring of entries from the one after the sentinel until it comes round to the sentinel
// again, so an empty script, whose sentinel points to itself, gives an empty list. The result
// keeps the order of the script's list.
std::vector<Kept> KeptEntries(const CScript& script) {
    std::vector<Kept> kept;
    for (const CScriptEntry* e = script.pSentinel->pNext; e != script.pSentinel; e = e->pNext) {
        // The two pointers pick the vector's range constructor, which copies the five numbers out
        // of the entry.
        kept.push_back({CommandOf(*e), e->Time, e->X, e->Y, {e->Param, e->Param + 5}});
    }
    return kept;
}

// Copies the entries into plain values while the script still lives, since the script is local and
// is gone when this returns.
std::vector<Kept> Parse(const std::string& text) {
    CScript script;
    std::istringstream in(text);
    script.Load(in);
    const std::vector<Kept> kept = KeptEntries(script);
    // The stored count and the length of the list are kept separately by the script, so each parse
    // also checks that they agree.
    EXPECT_EQ(script.EntryCount, static_cast<int>(kept.size()));
    return kept;
}

// What the reader should make of kEnemy10Line below; the two must be changed together. Many cases
// end with that line to show that reading goes on after the text they test.
const Kept kEnemy10 = {"enemy", 10, 400.0f, 300.0f, {21, 3, 0, 0, 0}};
const std::string kEnemy10Line = "enemy enemy01 10 400.0 300.0 21 3\n";

// The lines meant to be dropped carry other times than 10, so one kept by mistake shows up as a
// different entry. A command without its full count of numbers is dropped whole: the formation at
// 30 has two of its five parameters, and the bare ending lacks its time.
TEST(ScriptReaderTest, KeepsCommandsAndSkipsCommentsAsTheMarkersSay) {
    const struct {
        const char* what;
        std::string text;
        // The whole list in file order, so extra, missing and reordered entries fail alike.
        std::vector<Kept> kept;
    } cases[] = {
        {"every command form",
         "enemy enemy01 10 400.0 300.0 21 3\n"
         "enemyent enemyentry 12 410.5 290 1 20\n"
         "enemyfor formation 14 480 280 2 10 8 30 5\n"
         "ending ending 16\n"
         "black black 18\n",
         {kEnemy10,
          {"enemyent", 12, 410.5f, 290.0f, {1, 20, 0, 0, 0}},
          {"enemyfor", 14, 480.0f, 280.0f, {2, 10, 8, 30, 5}},
          {"ending", 16, 0.0f, 0.0f, {0, 0, 0, 0, 0}},
          {"black", 18, 0.0f, 0.0f, {0, 0, 0, 0, 0}}}},
        {"tabs and a carriage return are blanks", "enemy\tenemy01\t10 400.0\t300.0 21 3\r\n", {kEnemy10}},
        {"a line comment", "// enemy enemy01 10 400 300 21 3\n" + kEnemy10Line, {kEnemy10}},
        {"slashes glued to a command make no command",
         "//enemy enemy01 5 400 300 21 3\n" + kEnemy10Line,
         {kEnemy10}},
        {"a note after a command", "enemy enemy01 10 400.0 300.0 21 3 // the first one\n", {kEnemy10}},
        {"a block over several commands",
         "/*\nenemy enemy01 5 400 300 21 3\nenemy enemy01 6 400 300 21 3\n*/\n" + kEnemy10Line,
         {kEnemy10}},
        {"the block's end marker with text after it ends the block",
         "/* start\nenemy enemy01 5 400 300 21 3\n*/ enemy enemy01 6 400 300 21 3\n" + kEnemy10Line,
         {kEnemy10}},
        {"an opening marker after other words is no comment",
         "enemy enemy01 10 400.0 300.0 21 3 /* x\n" + std::string("enemy enemy01 11 1 2 3 4\n"),
         {kEnemy10, {"enemy", 11, 1.0f, 2.0f, {3, 4, 0, 0, 0}}}},
        {"an end marker outside a block is ignored", "*/\n" + kEnemy10Line, {kEnemy10}},
        {"blank lines and unknown commands",
         "\n   \n\t\nboss enemy01 5 1 2 3 4\nEnemy enemy01 5 1 2 3 4\n" + kEnemy10Line,
         {kEnemy10}},
        {"a wrong type word",
         "enemy enemy02 5 1 2 3 4\nenemyfor enemy01 5 1 2 3 4 5 6 7\n" + kEnemy10Line,
         {kEnemy10}},
        {"a command missing numbers is skipped, not filled from the line before",
         kEnemy10Line + "enemy enemy01 20 401 301 22\nenemyfor formation 30 1 2 3 4\nending ending\n",
         {kEnemy10}},
        {"a number that is not one ends the line's numbers",
         "enemy enemy01 20 401 x 22 4\n" + kEnemy10Line,
         {kEnemy10}},
        {"no file at all", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.text), c.kept);
    }
}

// The reader takes 259 characters at a time: the rest of a longer line reads as lines of its own.
TEST(ScriptReaderTest, LongLinesAreReadInPiecesWithoutOverflow) {
    // The command is 33 characters, so with 300 blanks the line is 333 long. The first piece of
    // 259 holds the whole command and the remaining 74 blanks read as an empty line.
    const std::string padded = "enemy enemy01 10 400.0 300.0 21 3" + std::string(300, ' ');
    const std::string second = "enemy enemy01 11 400.0 300.0 21 3";
    // With 254 blanks in front, the first piece ends exactly after the word "enemy". That piece
    // has no type word, and the next one starts with "enemy01", which is no command, so neither is
    // kept.
    const std::string cutAt259 = std::string(259 - 5, ' ') + "enemy enemy01 12 400 300 21 3";
    const struct {
        const char* what;
        std::string text;
        // How many commands survive the cutting. In the second case the other command starts at 33
        // + 240 = 273, past the limit, so it falls whole into the second piece and both count.
        int kept;
    } cases[] = {
        {"a command padded past the limit", padded + "\n", 1},
        {"a second command after the limit",
         "enemy enemy01 10 400.0 300.0 21 3" + std::string(240, ' ') + second, 2},
        {"a command cut by the limit", cutAt259 + "\n", 0},
        {"a huge line of one word", std::string(100000, 'x') + "\n" + kEnemy10Line, 1},
        {"a huge comment line", "// " + std::string(100000, 'y') + "\n" + kEnemy10Line, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.text).size(), static_cast<size_t>(c.kept));
    }
}

// Fires are recorded by swapping in a creator of our own.
std::vector<std::pair<int, int>> g_fired; // (frame, type code)
// Kept outside the fixture because the creator is a plain function pointer and can't reach a
// fixture's members. Steps counts it up, and RecordEnemy reads it.
int g_frame = 0;

// Matches the signature of the script's enemy creator and stands in for it, so a line can fire
// without an enemy being made. The movement pattern is left unnamed because it isn't recorded.
void RecordEnemy(kit::Vec3 pos, int type, int) {
    // A script line gives only x and y; the depth of 400 is added when the line fires.
    EXPECT_EQ(pos.z, 400.0f);
    g_fired.push_back({g_frame, type});
}

class ScriptClockTest : public GameFixture {
protected:
    // The record and the frame number are globals and outlive a test, so they are reset here or
    // one test's fires would be counted in the next.
    void SetUp() override {
        GameFixture::SetUp();
        g_fired.clear();
        g_frame = 0;
    }
    // Loads a stage and then puts the recorder into each entry. The swap must come after loading,
    // which makes the entries, and before the first step, which may already fire those at time 0.
    void Load(const std::string& text) {
        std::istringstream in(text);
        script_.Load(in);
        for (CScriptEntry* e = script_.pSentinel->pNext; e != script_.pSentinel; e = e->pNext) {
            e->pfnEnemy = RecordEnemy;
        }
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the step, so a line fired by the first step is recorded as frame 1.
            ++g_frame;
            script_.Step();
        }
    }
    // The test's own script, apart from the one the world holds, so it moves only when Steps is
    // called.
    CScript script_;
};

TEST_F(ScriptClockTest, LinesFireWhenTheClockReachesThemInFileOrder) {
    Load("enemy enemy01 0 1 1 10 0\n"
         "enemy enemy01 0 1 1 11 0\n"
         "enemy enemy01 2 1 1 12 0\n"
         "enemy enemy01 2 1 1 13 0\n"
         "enemy enemy01 2 1 1 14 0\n");
    // A loaded script starts held; without this release the clock would stay at 0.
    script_.Hold = 0;
    Steps(30);
    // The clock ticks every sixth step at 0.0168 s a frame: tick 1 comes after step 7 and tick
    // 2 after step 13, so time-2 lines fire on step 14.
    const std::vector<std::pair<int, int>> expected = {{1, 10}, {1, 11}, {14, 12}, {14, 13}, {14, 14}};
    EXPECT_EQ(g_fired, expected);
    // Fired lines leave the list, so the count is what remains to be played.
    EXPECT_EQ(script_.EntryCount, 0);
    // Ticks follow steps 7, 13, 19 and 25; the fifth would come after step 31, beyond the 30
    // taken.
    EXPECT_EQ(script_.TimeCounter, 4);
}

TEST_F(ScriptClockTest, AHeldClockStandsStillAndLaterLinesKeepTheirSpacing) {
    Load("enemy enemy01 1 1 1 10 0\nenemy enemy01 3 1 1 11 0\n");
    EXPECT_EQ(script_.Hold, 1);
    Steps(100);
    EXPECT_TRUE(g_fired.empty());
    EXPECT_EQ(script_.TimeCounter, 0);
    script_.Hold = 0;
    // The hundred held steps must add nothing to the clock: tick 1 then follows the seventh of
    // these, and the line at time 1 fires on the eighth.
    Steps(8);
    ASSERT_EQ(g_fired.size(), 1u);
    script_.Hold = 1; // a boss arrives
    const int held = script_.TimeCounter;
    Steps(500);
    EXPECT_EQ(script_.TimeCounter, held);
    EXPECT_EQ(g_fired.size(), 1u);
    script_.Hold = 0;
    // Counted without the holds, the first line fired on step 8. Tick 3 follows step 19, so the
    // line at time 3 fires on step 20, the last of these twelve.
    Steps(12);
    ASSERT_EQ(g_fired.size(), 2u);
    // The hold moves the second line back by exactly its own length. Had time built up during the
    // hold, the gap would be shorter.
    EXPECT_EQ(g_fired[1].first - g_fired[0].first, 500 + 12);
}

// The line at time 5 comes to the front when the clock already stands at 8. It never fires, and it
// blocks the line at 9 behind it, though 600 steps carry the clock far past 9; hence two entries
// are left.
TEST_F(ScriptClockTest, ALineOutOfTimeOrderStopsTheRestOfTheStage) {
    Load("enemy enemy01 8 1 1 10 0\nenemy enemy01 5 1 1 11 0\nenemy enemy01 9 1 1 12 0\n");
    script_.Hold = 0;
    Steps(600);
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].second, 10);
    EXPECT_EQ(script_.EntryCount, 2);
}

TEST_F(ScriptClockTest, StartScriptLoadsTheStageHeldAndAMissingFileGivesAnEmptyStage) {
    StartScript();
    ASSERT_NE(World().pScript, nullptr);
    EXPECT_EQ(World().pScript->Hold, 1);
    EXPECT_GT(World().pScript->EntryCount, 0);
    // The scratch folder has no script in it, so the second start finds no file. It must replace
    // the stage loaded before with an empty one, not leave the old one in place.
    CDataFolder::SetRoot(Scratch().string());
    StartScript();
    EXPECT_EQ(World().pScript->EntryCount, 0);
    EXPECT_EQ(World().pScript->Hold, 1);
    // The data folder is shared by the whole process, so it is put back for the tests that follow.
    CDataFolder::SetRoot(ZENTROVA_DATA_DIR);
}

// The stage still plays as written, stopping at that line; the warning names the file and the line.
// A stage with no lines, or none that ends it, is named in one warning too.
TEST_F(ScriptClockTest, AStageWithALineBehindItsTimeIsNamedInOneWarning) {
    const struct {
        const char* stage;
        int entries;
        const char* warning; // after the file's path; empty for none
    } stages[] = {
        {"enemy enemy01 8 1 1 10 0\n// a note\nenemy enemy01 5 1 1 11 0\nenemy enemy01 2 1 1 12 0\n", 3,
         ":3: time 5 is behind the line before it; the stage stops there\n"},
        {"\nenemy enemy01 -1 1 1 10 0\n", 1, ":2: time -1 is below 0; the stage stops there\n"},
        {"enemy enemy01 4 1 1 10 0\nenemy enemy01 4 1 1 11 0\nending ending 9\n", 3, ""},
        {"enemy enemy01 4 1 1 10 0\nblack black 9\n", 2, ""},
        // What a stage file cut short or filled with noise looks like.
        {"enemy enemy01 4 1 1 10 0\nenemy enemy01 4 1 1 11 0\nenemy ene", 2,
         ": no ending or black line, so the stage may be cut short; play goes on past its last line\n"},
        {"\x89\x13 enemy\n\xff\xfe\x00", 0, ": no stage lines can be read in it; the stage is empty\n"},
    };
    const std::filesystem::path path = Scratch() / "script" / "script01.txt";
    std::filesystem::create_directories(path.parent_path());
    CDataFolder::SetRoot(Scratch().string());
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.stage);
        // The unnamed stream closes at the end of this statement, so the stage is on disk before
        // StartScript reads it. Being written as a C string, the noise ends at its zero byte.
        std::ofstream(path) << stage.stage;
        testing::internal::CaptureStderr();
        StartScript();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(World().pScript->EntryCount, stage.entries);
        // The whole output is compared, which proves that there is one warning and nothing beside
        // it; a search for the text would let a second one through.
        EXPECT_EQ(printed, *stage.warning == '\0'
                               ? ""
                               : "zentrova: " + CDataFolder::Path("script/script01.txt") + stage.warning);
    }
    CDataFolder::SetRoot(ZENTROVA_DATA_DIR);
}

// Twenty frames run paused and then twenty unpaused. Ticks after steps 7, 13 and 19 make 3; had
// the paused frames counted, forty steps would have given 6.
TEST_F(ScriptClockTest, TheWorldStepsTheScriptOnlyWhenNotPausedAndResetsDeleteIt) {
    StartScript();
    World().pScript->Hold = 0;
    World().PauseFlag = 1;
    Frames(20);
    EXPECT_EQ(World().pScript->TimeCounter, 0);
    World().PauseFlag = 0;
    Frames(20);
    EXPECT_EQ(World().pScript->TimeCounter, 3);
    World().ClearAllButGameSystem();
    // The pointer is cleared along with the script, so later frames don't step one that has been
    // deleted.
    EXPECT_EQ(World().pScript, nullptr);
}

} // namespace
