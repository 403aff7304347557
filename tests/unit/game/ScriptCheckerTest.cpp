// The stage checker: a table of small stages with one fault each and the line it is reported on, a
// clean stage, and the first stage's file as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "flow/ScriptChecker.h"

namespace {

// A stage the checker passes: a warm-up drifter, the final boss standing in view, and the fade.
// Each case puts its lines between the first and the boss, from line 2 on.
const std::string kOpening = "enemy enemy01 10 480.0 300.0 10 1\n";
// Times run from 10 in the opening to 900 here, so a line placed between them is in order if its
// time lies within that range. The closing holds the final boss and the fade together, because a
// stage lacking either one is itself a fault.
const std::string kClosing = "enemy enemy01 900 400.0 300.0 45 0\n"
                             "black black 950\n";

// Rests on GameFixture because checking a stage needs a game world: the clean-stage test counts
// the world's objects afterwards.
class ScriptCheckerTest : public GameFixture {
protected:
    // Takes a new checker and a new stream for each stage, so that no line count or open comment
    // is carried from one case to the next.
    static std::vector<CScriptProblem> Check(const std::string& stage) {
        std::istringstream in(stage);
        return CScriptChecker().Check(in);
    }
    // Turns the problems into one "line: text" row each. The tests use it in two ways: as the
    // message when a count is wrong, and as a whole text to compare when wording, number and order
    // matter together.
    static std::string Listed(const std::vector<CScriptProblem>& problems) {
        std::string text;
        for (const CScriptProblem& p : problems) {
            text += std::to_string(p.Line) + ": " + p.What + "\n";
        }
        return text;
    }
};

// Covers the forms that come close to a fault and must still pass: a closed block comment, a 3 x 2
// grid, a ring of 10, a mid-boss in view, and an ending at 970. That ending is 20 clock units, or
// 2.0 s, after the fade at 950; at 971 it would be reported.
TEST_F(ScriptCheckerTest, ACleanStagePasses) {
    const std::string stage = "// a comment\n/*\nnot a command\n*/\n" + kOpening +
                              "enemyent enemyentry 40 400.0 290.0 9 11\n"
                              "enemyfor formation 80 480.0 290.0 7 10 0 3 2\n"
                              "enemyfor formation 120 -1.0 0.0 1 6 10 0 0\n"
                              "enemy enemy01 160 400.0 300.0 33 0 // a mid-boss that stands in view\n" +
                              kClosing + "ending ending 970 // two seconds after the fade: it still comes\n";
    const std::vector<CScriptProblem> problems = Check(stage);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
    // The checker plays the lines in the same world the fixture owns, so objects it left behind
    // would show up in this count.
    EXPECT_EQ(World().AllObjCount(), 0) << "every line played leaves the world as it found it";
}

// Each stage holds exactly one fault, so the count of one also shows that a fault doesn't set off
// a second report. In the case of time -3 after time 20, the line is both below 0 and behind, yet
// only the first is reported. The over-long line has 33 characters of command, 240 blanks and a
// 7-character note, 280 in all, so its command is whole and only the note falls past character
// 259.
TEST_F(ScriptCheckerTest, EachFaultIsReportedOnItsLine) {
    const struct {
        const char* fault;
        // Ends with a line break of its own, since the closing is appended directly after it.
        std::string lines; // from line 2 on
        int line;
        // Only a part is matched, which leaves the rest of the wording free to change without
        // touching the table.
        const char* what; // a part of the report
    } cases[] = {
        {"a line behind the one before", "enemy enemy01 5 480.0 300.0 10 1\n", 2, "time 5 is behind line 1"},
        {"a time below 0", "enemy enemy01 20 480.0 300.0 10 1\nenemy enemy01 -3 480.0 300.0 10 1\n", 3,
         "time -3 is below 0"},
        {"a wrong type word", "enemy enemy02 20 480.0 300.0 10 1\n", 2, "needs the type word 'enemy01'"},
        {"no type word", "enemyfor\n", 2, "needs the type word 'formation'"},
        {"an unknown command", "enemies enemy01 20 480.0 300.0 10 1\n", 2, "unknown command 'enemies'"},
        {"a missing number", "enemyent enemyentry 20 400.0 300.0 5\n", 2, "missing numbers: type"},
        {"numbers missing from a formation", "enemyfor formation 20 480.0 290.0 7 10\n", 2,
         "missing numbers: count, columns, rows"},
        {"a time that is no whole number", "enemy enemy01 20.5 480.0 300.0 10 1\n", 2,
         "'20.5' is not a whole number (time)"},
        {"a position that is no number", "enemy enemy01 20 480.0 high 10 1\n", 2,
         "'high' is not a number (y)"},
        {"a number beyond an int", "enemy enemy01 20 480.0 300.0 99999999999 1\n", 2,
         "'99999999999' is too large a number (type)"},
        {"a place far off the stage", "enemy enemy01 20 1e30 300.0 10 1\n", 2, "lies far off the stage"},
        {"an unknown type code", "enemy enemy01 20 480.0 300.0 123 1\n", 2, "unknown type code 123"},
        {"a negative type code", "enemyent enemyentry 20 400.0 300.0 5 -11\n", 2, "unknown type code -11"},
        {"an unknown movement pattern", "enemy enemy01 20 480.0 300.0 10 13\n", 2,
         "unknown movement pattern 13"},
        {"a boss stage given to an ordinary enemy", "enemy enemy01 20 480.0 300.0 10 104\n", 2,
         "is a stage of the final boss"},
        {"an unknown formation kind", "enemyfor formation 20 480.0 290.0 16 10 0 3 2\n", 2,
         "unknown formation kind 16"},
        {"an unknown entry kind", "enemyent enemyentry 20 400.0 300.0 3 11\n", 2, "unknown entry kind 3"},
        {"a ring too large", "enemyfor formation 20 -1.0 0.0 1 6 25 0 0\n", 2, "a ring of 25 is cut to 20"},
        {"an empty ring", "enemyfor formation 20 -1.0 0.0 3 6 0 0 0\n", 2, "a ring of 0 brings nobody"},
        {"a grid too large", "enemyfor formation 20 480.0 290.0 7 10 0 5 5\n", 2,
         "a grid of 5 x 5 is cut to 4 x 4"},
        {"an empty grid", "enemyfor formation 20 480.0 290.0 5 10 0 0 2\n", 2,
         "a grid of 0 x 2 brings nobody"},
        {"a comment opener glued to a word", "/*note\n", 2, "'/*note' does not open a comment"},
        {"a line too long", "enemy enemy01 20 480.0 300.0 10 1" + std::string(240, ' ') + "// note\n", 2,
         "longer than 259 characters"},
        {"a far grid whose last column arrives outside the play area",
         "enemyfor formation 20 480.0 290.0 10 20 0 4 2\n", 2,
         "2 of the 8 enemies it brings (type 20) are removed without ever coming into view"},
        {"a mid-boss standing out of sight", "enemy enemy01 20 600.0 300.0 33 0\n", 2,
         "a mid-boss (type 33) never comes into view: the stage waits for it forever"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::vector<CScriptProblem> problems = Check(kOpening + c.lines + kClosing);
        // An ASSERT, not an EXPECT, because the lines below index the first problem, which an
        // empty list doesn't have. It ends the whole test, so later cases are not run after such a
        // failure.
        ASSERT_EQ(problems.size(), 1u) << Listed(problems);
        EXPECT_EQ(problems[0].Line, c.line);
        EXPECT_NE(problems[0].What.find(c.what), std::string::npos) << problems[0].What;
    }
}

// The block goes on past a glued closer, over the rest of the stage and its ending.
TEST_F(ScriptCheckerTest, AGluedCommentCloserLeavesTheRestOfTheStageCommentedOut) {
    // The stage has five lines: the opening, the opener on 2, the glued closer on 3, and the
    // closing on 4 and 5. The missing end is reported on 5, the last line, although that line is
    // the commented-out fade.
    const std::vector<CScriptProblem> problems = Check(kOpening + "/*\n*/note\n" + kClosing);
    EXPECT_EQ(Listed(problems), "2: the comment opened here is never closed: no line after it is read\n"
                                "3: '*/note' does not close the comment: the marker must stand alone\n"
                                "5: the stage never ends: it has no \"black\" or \"ending\" line\n");
}

TEST_F(ScriptCheckerTest, AStageMustEndAfterItsFinalBoss) {
    const struct {
        const char* fault;
        std::string stage;
        // Where the order is wrong, this is the line that ends the stage too early, not the boss
        // after it: with the fade on 2 and the boss on 3, the report is on 2.
        int line;
        const char* what;
    } cases[] = {
        {"no final boss before the fade", kOpening + "black black 950\nenemy enemy01 960 400.0 300.0 45 0\n",
         2, "the stage ends here with no final boss (type 45) before it"},
        {"no final boss before the ending", kOpening + "ending ending 950\n", 2, "no final boss (type 45)"},
        {"an ending the fade to black has already ended the stage for",
         kOpening + "enemy enemy01 900 400.0 300.0 45 0\nblack black 950\nending ending 971\n", 4,
         "this ending comes 2.1 s after the fade to black of line 3, which has ended the stage"},
        {"no ending at all", kOpening + "enemy enemy01 900 400.0 300.0 45 0\n// the end\n", 3,
         "the stage never ends: it has no \"black\" or \"ending\" line"},
        {"an empty file", "", 1, "the stage never ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::vector<CScriptProblem> problems = Check(c.stage);
        ASSERT_EQ(problems.size(), 1u) << Listed(problems);
        EXPECT_EQ(problems[0].Line, c.line);
        EXPECT_NE(problems[0].What.find(c.what), std::string::npos) << problems[0].What;
    }
}

// Three lines give four problems: an unknown pattern on 1, an unknown command on 2, and on 3 both
// a time of 10 behind 20 and the missing end.
TEST_F(ScriptCheckerTest, ProblemsComeInLineOrderAndControlBytesAreNotPrinted) {
    const std::vector<CScriptProblem> problems =
        Check("enemy enemy01 20 480.0 300.0 10 13\nboss\x1b[2J enemy01\nenemy enemy01 10 480.0 300.0 10 1\n");
    ASSERT_EQ(problems.size(), 4u) << Listed(problems);
    EXPECT_EQ(problems[0].Line, 1);
    EXPECT_EQ(problems[1].Line, 2);
    // The escape byte becomes "?" while the printable "[2J" stays. Printed raw, that sequence
    // would clear the terminal showing the report.
    EXPECT_EQ(problems[1].What, "unknown command 'boss?[2J': the line is skipped");
    EXPECT_EQ(problems[2].Line, 3);
    EXPECT_EQ(problems[3].Line, 3) << "the stage never ends";
}

// The shipped stage as it stands: the checker finds nothing in it.
TEST_F(ScriptCheckerTest, TheShippedStageIsClean) {
    // The path is built from the source folder, so the test doesn't depend on the directory it is
    // started from. The open is asserted first, because a stream with nothing to read would
    // otherwise be reported as a stage that never ends.
    std::ifstream file(std::string(ZENTROVA_SOURCE_DIR) + "/data/script/script01.txt");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(Listed(CScriptChecker().Check(file)), "");
}

} // namespace
