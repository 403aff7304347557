// Replay files: what is read back, what is refused (with its line number), and that a recording
// reads back as the keys it recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "kit.h"

namespace {

// The key's enum value is its bit position, which gives the mask form that CReplayRecorder::Frame
// takes and KeysAt returns. Keys held together are joined with |. The shift is defined only for
// values from 0 to 31.
uint32_t Bit(kit::Key key) {
    return 1u << static_cast<int>(key);
}

const char* kHeader = "zentrova-replay 1\nframe-time 0.0168\n";

TEST(Replay, KeysCarryForwardUntilTheNextChange) {
    CReplay replay;
    std::string error;
    // A key line replaces the whole set of held keys from its frame on: "20 Z Up" has to name Z
    // again to keep it held, and the bare "30" lets everything go.
    ASSERT_TRUE(
        replay.Parse(std::string(kHeader) + "10 Z\n20 Z Up\n30\ncheck 60 00000000000000ff\n", "t", error))
        << error;
    EXPECT_EQ(replay.KeysAt(0), 0u);
    EXPECT_EQ(replay.KeysAt(9), 0u);
    EXPECT_EQ(replay.KeysAt(10), Bit(kit::Key::Z));
    EXPECT_EQ(replay.KeysAt(19), Bit(kit::Key::Z));
    EXPECT_EQ(replay.KeysAt(25), Bit(kit::Key::Z) | Bit(kit::Key::Up));
    EXPECT_EQ(replay.KeysAt(30), 0u);
    // The digits after the frame are hexadecimal, so 00000000000000ff comes back as 0xff.
    EXPECT_EQ(replay.CheckAt(60), 0xffu);
    // A check belongs to its own frame and, unlike keys, does not carry over to others.
    EXPECT_FALSE(replay.CheckAt(59).has_value());
    // The last key change is at 30, so the 60 here comes from the check line: a check lengthens
    // the replay too.
    EXPECT_EQ(replay.LastFrame(), 60);
    EXPECT_FLOAT_EQ(replay.FrameTime(), 0.0168f);
}

TEST(Replay, MalformedFilesAreRefusedAtTheirLine) {
    struct Case {
        const char* text;
        // The name given to Parse and the line number, which the message must begin with.
        const char* where;
        // A part of the message that tells this refusal from the others, so that a file refused
        // for the wrong reason fails the test.
        const char* what;
    };
    const Case cases[] = {
        {"", "t:1:", "ends before its header"},
        {"zentrova-replay 4\nframe-time 0.0168\n", "t:1:", "version 4"},
        {"zentrova-replay 0\nframe-time 0.0168\n", "t:1:", "versions 1 to 3"},
        {"some other file\n", "t:1:", "not a replay"},
        {"zentrova-replay 1\nframe-time fast\n", "t:2:", "frame-time"},
        {"zentrova-replay 1\nframe-time 0.0168\n10 Z\n5 X\n", "t:4:", "does not come after"},
        {"zentrova-replay 1\nframe-time 0.0168\n10 Z Jump\n", "t:3:", "unknown key \"Jump\""},
        {"zentrova-replay 1\nframe-time 0.0168\nten Z\n", "t:3:", "expected a frame number"},
        {"zentrova-replay 1\nframe-time 0.0168\ncheck 60 12\n", "t:3:", "check line"},
        {"zentrova-replay 1\nframe-time 0.0168\n-4 Z\n", "t:3:", "expected a frame number"},
        {"zentrova-replay 1\nframe-time 0.0168\nhi-score lots\n", "t:3:", "hi-score NUMBER"},
        {"zentrova-replay 1\nframe-time 0.0168\nhi-score 1 2\n", "t:3:", "hi-score NUMBER"},
        {"zentrova-replay 1\nframe-time 0.0168\nhi-score 5\nhi-score 6\n", "t:4:", "second hi-score"},
        {"zentrova-replay 1\nframe-time 0.0168\nfinal-score 99999999999\n", "t:3:", "final-score NUMBER"},
        {"zentrova-replay 2\nframe-time 0.0168\nmark 10\n", "t:3:", "mark FRAME KIND"},
        {"zentrova-replay 2\nframe-time 0.0168\nmark ten boss\n", "t:3:", "mark FRAME KIND"},
        {"zentrova-replay 2\nframe-time 0.0168\nmark 10 boss\nmark 9 life\n", "t:4:", "comes before"},
        {"zentrova-replay 1\nframe-time 0.0168\ncontinues 10\n", "t:3:", "continues N\" with N from 0 to 9"},
        {"zentrova-replay 1\nframe-time 0.0168\ncontinues\n", "t:3:", "continues N"},
        {"zentrova-replay 1\nframe-time 0.0168\ncontinues 1\ncontinues 1\n", "t:4:", "second continues"},
        {"zentrova-replay 1\nframe-time 0.0168\npractice 0\n", "t:3:", "practice N\" with N from 1"},
        {"zentrova-replay 1\nframe-time 0.0168\npractice two\n", "t:3:", "practice N"},
        {"zentrova-replay 2\nframe-time 0.0168\nfinal-reach far\n", "t:3:", "final-reach SECTION"},
        {"zentrova-replay 2\nframe-time 0.0168\ntyped 10\n", "t:3:", "typed FRAME KEY"},
        {"zentrova-replay 2\nframe-time 0.0168\ntyped ten Space\n", "t:3:", "typed FRAME KEY"},
        {"zentrova-replay 2\nframe-time 0.0168\ntyped 10 Spacebar\n", "t:3:", "typed FRAME KEY"},
        {"zentrova-replay 2\nframe-time 0.0168\ntyped 10 W\ntyped 10 Q\n", "t:4:", "once a frame"},
        {"zentrova-replay 2\nframe-time 0.0168\nfinal-reach 0\n", "t:3:", "final-reach SECTION"},
        {"zentrova-replay 2\nframe-time 0.0168\nfinal-reach boss\nfinal-reach clear\n",
         "t:4:", "second final-reach"},
    };
    for (const Case& c : cases) {
        CReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Parse(c.text, "t", error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(Replay, ARecordingReadsBackAsRecorded) {
    CReplayRecorder recorder(0.0168f);
    // The index is the frame. Repeated values stand beside changes at frames 2, 4 and 5, so both
    // carrying keys forward and replacing them are tried.
    const uint32_t keys[] = {0, 0, Bit(kit::Key::Z), Bit(kit::Key::Z), Bit(kit::Key::Left) | Bit(kit::Key::X),
                             0};
    for (int frame = 0; frame < 6; ++frame)
        recorder.Frame(frame, keys[frame]);
    // Sixteen different digits with a leading zero, so a dropped zero, a cut to 32 bits or a
    // swapped order would show in the value read back.
    recorder.Check(60, 0x0123456789abcdefull);

    auto path = std::filesystem::temp_directory_path() / "zentrova-replay-test.rep";
    // This test goes through a real file with Save and Load; the later ones hand Text() straight
    // to Parse.
    ASSERT_TRUE(recorder.Save(path.string()));
    CReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(path.string(), error)) << error;
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_EQ(replay.KeysAt(frame), keys[frame]) << frame;
    EXPECT_EQ(replay.CheckAt(60), 0x0123456789abcdefull);
    std::filesystem::remove(path);
}

// Marks read back in the order the run passed them, several on one frame as well; a kind this game
// doesn't know is passed over. Only a file of version 3 on says its marks are all there.
TEST(Replay, MarksReadBackAndOnlyNewerFilesHoldThemAll) {
    CReplayRules rules;
    // With Menus set the recorder writes version 3, which MarksComplete needs below. Without it
    // the text comes out as version 1, as RulesAreRecordedAndReadBack expects.
    rules.Menus = true;
    CReplayRecorder recorder(0.0168f, 100000, rules);
    recorder.Frame(1, 0);
    recorder.Mark(1343, EReplayMark::Play);
    recorder.Mark(9445, EReplayMark::MidBoss);
    recorder.Mark(9445, EReplayMark::LifeLost);
    recorder.Frame(9500, Bit(kit::Key::Z));
    recorder.Mark(26623, EReplayMark::Boss);
    recorder.Mark(27000, EReplayMark::Rescue);
    recorder.Mark(30000, EReplayMark::Continue);
    CReplay replay;
    std::string error;
    // The unknown mark is put after the last real one, at 30001 against 30000, because a mark for
    // an earlier frame would be refused for its order and not passed over for its kind.
    ASSERT_TRUE(replay.Parse(recorder.Text() + "mark 30001 fireworks\n", "t", error)) << error;
    EXPECT_TRUE(replay.MarksComplete());
    const std::vector<std::pair<int, EReplayMark>> expected = {
        {1343, EReplayMark::Play},  {9445, EReplayMark::MidBoss}, {9445, EReplayMark::LifeLost},
        {26623, EReplayMark::Boss}, {27000, EReplayMark::Rescue}, {30000, EReplayMark::Continue}};
    // Stops the test on a wrong count, since the loop below indexes Marks() by the expected size.
    ASSERT_EQ(replay.Marks().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(replay.Marks()[i].Frame, expected[i].first) << i;
        EXPECT_EQ(replay.Marks()[i].Kind, expected[i].second) << i;
    }
    // The last key change is at 9500, and the marks up to 30000 do not move it, unlike check and
    // typed lines.
    EXPECT_EQ(replay.LastFrame(), 9500) << "marks say where the run was, not how long it is";
    for (const char* header :
         {"zentrova-replay 1\nframe-time 0.0168\n", "zentrova-replay 2\nframe-time 0.0168\n"}) {
        CReplay older;
        ASSERT_TRUE(older.Parse(header, "t", error)) << error;
        EXPECT_FALSE(older.MarksComplete()) << header;
        EXPECT_TRUE(older.Marks().empty());
    }
}

// The rules a run was played under go with its keys; a replay that says none has the game's
// rules from before there were continues or practice: none, and a start at the title.
TEST(Replay, RulesAreRecordedAndReadBack) {
    const struct {
        CReplayRules rules;
        // What follows kHeader in the text. A rule of 0 has no line of its own, and the closing
        // "1" is the line for frame 1 with no keys held.
        const char* header;
    } cases[] = {{{0, 0}, "hi-score 100000\n1\n"},
                 {{3, 0}, "hi-score 100000\ncontinues 3\n1\n"},
                 {{0, 2}, "hi-score 100000\npractice 2\n1\n"},
                 {{9, 5}, "hi-score 100000\ncontinues 9\npractice 5\n1\n"}};
    for (const auto& c : cases) {
        CReplayRecorder recorder(0.0168f, 100000, c.rules);
        recorder.Frame(1, 0);
        // The whole text is compared, so the order of the lines and the absence of a line for a
        // zero rule are both held fixed.
        EXPECT_EQ(recorder.Text(), std::string(kHeader) + c.header);
        CReplay replay;
        std::string error;
        ASSERT_TRUE(replay.Parse(recorder.Text(), "t", error)) << error;
        // In the first case the text has no continues or practice line, so these zeros are what
        // Parse falls back on.
        EXPECT_EQ(replay.Rules().Continues, c.rules.Continues);
        EXPECT_EQ(replay.Rules().Practice, c.rules.Practice);
    }
}

// What a saved run adds to the keys: the high score the run started from, the frame time in
// digits that read back as the very same float, and the score of the game it ends with.
TEST(Replay, SavedRunsCarryTheirScoresAndExactFrameTime) {
    const struct {
        float frameTime;
        const char* written;
    } times[] = {{0.0168f, "frame-time 0.0168\n"}, {1.0f / 60.0f, "frame-time 0.016666668\n"}};
    for (const auto& t : times) {
        CReplayRecorder recorder(t.frameTime, 250000);
        recorder.Frame(1, 0);
        recorder.Frame(40, Bit(kit::Key::Z) | Bit(kit::Key::Up));
        // The game's last frame is 55, so the keys held since frame 40 must still be down there
        // and are let go by a line for 56.
        const std::string text = recorder.FinishedGameText(55, 123400);
        EXPECT_NE(text.find(t.written), std::string::npos) << text;
        // The expected ending is 22 characters long: 3 for "56" and its newline, 12 for
        // "final-score " and 7 for the number and its newline. A score with another number of
        // digits needs another count here.
        EXPECT_EQ(text.substr(text.size() - 22), "56\nfinal-score 123400\n")
            << "keys let go after the last frame";
        CReplay replay;
        std::string error;
        ASSERT_TRUE(replay.Parse(text, "t", error)) << error;
        // Compared exactly, not with EXPECT_FLOAT_EQ, because a frame time off by one bit must
        // fail.
        EXPECT_EQ(replay.FrameTime(), t.frameTime);
        EXPECT_EQ(replay.HiScore(), 250000);
        EXPECT_EQ(replay.FinalScore(), 123400);
        EXPECT_EQ(replay.KeysAt(55), Bit(kit::Key::Z) | Bit(kit::Key::Up));
        EXPECT_EQ(replay.KeysAt(56), 0u);
    }
    // With nothing but a header these values are absent rather than 0, so a missing score can be
    // told from a score of zero.
    CReplay plain;
    std::string error;
    ASSERT_TRUE(plain.Parse(kHeader, "t", error)) << error;
    EXPECT_FALSE(plain.HiScore().has_value());
    EXPECT_FALSE(plain.FinalScore().has_value());
    EXPECT_FALSE(plain.FinalReach().has_value());
}

// A keyboard key typed for a screen waiting for one comes back on its frame, by its whole name.
TEST(Replay, TypedKeysComeBackOnTheirFrames) {
    CReplayRecorder recorder(0.0168f, 100000, {0, 0, true});
    recorder.Frame(1, 0);
    // A name with a space in it shows that the rest of the line is taken as the key, not just its
    // next word.
    recorder.Typed(40, "Left Shift");
    recorder.Frame(41, Bit(kit::Key::Z));
    recorder.Typed(90, "W");
    CReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(recorder.Text(), "t", error)) << error;
    EXPECT_EQ(replay.TypedAt(40), "Left Shift");
    // A frame with no typed key gives an empty string.
    EXPECT_EQ(replay.TypedAt(41), "");
    EXPECT_EQ(replay.TypedAt(90), "W");
    // The last change of game keys is at 41; the typed line at 90 is what makes the replay this
    // long.
    EXPECT_EQ(replay.LastFrame(), 90);
    EXPECT_EQ(replay.KeysAt(90), Bit(kit::Key::Z)) << "the game keys go on as before";
}

// How far the game got goes just before its score, which stays the last line.
TEST(Replay, ASavedRunSaysHowFarItsGameGot) {
    for (const char* reached : {"1", "3", "boss", "clear"}) {
        CReplayRecorder recorder(0.0168f, 100000, {3, 0, true});
        recorder.Frame(1, 0);
        const std::string text = recorder.FinishedGameText(90, 5000, reached);
        // The first 17 characters reach just past the version digit. The version is 3 because the
        // rules above set Menus.
        EXPECT_EQ(text.substr(0, 17), "zentrova-replay 3");
        // The leading newline makes sure that final-reach starts a line of its own.
        const std::string end = std::string("\nfinal-reach ") + reached + "\nfinal-score 5000\n";
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        CReplay replay;
        std::string error;
        ASSERT_TRUE(replay.Parse(text, "t", error)) << error;
        EXPECT_EQ(replay.FinalReach(), reached);
        EXPECT_EQ(replay.FinalScore(), 5000);
        EXPECT_TRUE(replay.Rules().Menus);
    }
}

} // namespace
