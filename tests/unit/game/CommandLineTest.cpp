// The command line: every option read into its field, and malformed arguments refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Puts the program name in front, since Parse expects arguments laid out as main receives them.
// The list is taken by value, so the insertion leaves the caller's own list alone. The options are
// not reset here, so a caller that passes the same object twice parses on top of the first result.
bool Parse(std::vector<const char*> args, CCommandLine* options, std::string* error) {
    args.insert(args.begin(), "zentrova");
    return options->Parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, ReadsEveryOption) {
    CCommandLine options;
    std::string error;
    ASSERT_TRUE(Parse({"--fullscreen",  "--headless",
                       "--frames",      "120",
                       "--replay",      "a.rep",
                       "--record",      "b.rep",
                       "--trace",       "t.jsonl",
                       "--screenshot",  "10:one.png",
                       "--screenshot",  "20:dir/two:x.png",
                       "--data",        "/tmp/d",
                       "--debug",       "--help",
                       "--unpaced",     "--frame-times",
                       "f.txt",         "--check-script",
                       "s.txt",         "--mute",
                       "--effects",     "Light",
                       "--frame-parts", "6350"},
                      &options, &error))
        << error;
    EXPECT_EQ(options.WindowMode, 0);
    EXPECT_TRUE(options.Headless);
    EXPECT_EQ(options.Frames, 120);
    EXPECT_EQ(options.ReplayPath, "a.rep");
    EXPECT_EQ(options.RecordPath, "b.rep");
    EXPECT_EQ(options.TracePath, "t.jsonl");
    // A repeated --screenshot adds to the list in the order given. Each value is split at its
    // first colon: "20:dir/two:x.png" gives frame 20 and the path "dir/two:x.png", so a path may
    // hold colons itself.
    ASSERT_EQ(options.Screenshots.size(), 2u);
    EXPECT_EQ(options.Screenshots[0].frame, 10);
    EXPECT_EQ(options.Screenshots[0].path, "one.png");
    EXPECT_EQ(options.Screenshots[1].frame, 20);
    EXPECT_EQ(options.Screenshots[1].path, "dir/two:x.png");
    EXPECT_EQ(options.DataDir, "/tmp/d");
    EXPECT_TRUE(options.Debug);
    EXPECT_EQ(options.CheckScriptPath, "s.txt");
    // Help is just recorded; the options that follow it on the line are still read.
    EXPECT_TRUE(options.Help);
    EXPECT_TRUE(options.Unpaced);
    EXPECT_EQ(options.FrameTimesPath, "f.txt");
    EXPECT_TRUE(options.Mute);
    EXPECT_EQ(options.Effects, CEffectsLook::Setting::Light);
    EXPECT_EQ(options.FrameParts, 6350);
    EXPECT_EQ(options.Practice, 0);
    // Practice needs a parse of its own, because it is refused together with the --replay used
    // above.
    CCommandLine practice;
    ASSERT_TRUE(Parse({"--practice", "3", "--autopilot", "7"}, &practice, &error)) << error;
    EXPECT_EQ(practice.Practice, 3);
    EXPECT_EQ(practice.Autopilot, 7);
}

TEST(CommandLine, DefaultsAskForTheWindowModeAndRunUntilQuit) {
    CCommandLine options;
    std::string error;
    ASSERT_TRUE(Parse({}, &options, &error));
    // -1 stands for neither option given, which keeps it apart from 0 for --fullscreen and 1 for
    // --window.
    EXPECT_EQ(options.WindowMode, -1);
    EXPECT_EQ(options.Frames, 0);
    EXPECT_FALSE(options.Headless);
    EXPECT_FALSE(options.Unpaced);
    EXPECT_FALSE(options.Mute);
    EXPECT_FALSE(options.Effects.has_value()); // the settings decide
    EXPECT_EQ(options.FrameParts, 0);
    ASSERT_TRUE(Parse({"--window"}, &options, &error));
    EXPECT_EQ(options.WindowMode, 1);
}

TEST(CommandLine, RefusesMalformedArguments) {
    // The number cases cover a missing value, zero, a negative, trailing letters and a value too
    // large for an int. The last ones are about combinations and ranges: practice excludes a
    // replay, a reaction needs an autopilot, and a reaction of 0 or 61 falls just outside the
    // accepted 1 to 60.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"window"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--frames", "99999999999"},
        {"--screenshot", "5"},
        {"--screenshot", "x:a.png"},
        {"--screenshot", "5:"},
        {"--screenshot", "0:a.png"},
        {"--data"},
        {"--replay", ""},
        {"--trace"},
        {"--frame-times"},
        {"--check-script"},
        {"--effects"},
        {"--effects", "lite"},
        {"--frame-parts", "0"},
        {"--frame-parts", "x"},
        {"--practice"},
        {"--practice", "0"},
        {"--practice", "-2"},
        {"--practice", "first"},
        {"--practice", "2", "--replay", "a.rep"},
        {"--reaction", "12"},
        {"--autopilot", "3", "--reaction", "0"},
        {"--autopilot", "3", "--reaction", "61"},
        {"--autopilot", "3", "--reaction", "fast"},
    };
    for (const auto& args : cases) {
        // Fresh objects for each case keep a message or field from an earlier one from hiding a
        // failure.
        CCommandLine options;
        std::string error;
        EXPECT_FALSE(Parse(args, &options, &error)) << args[0] << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

// The numbers' message names the real limit, the largest int, and the limit itself is taken; an
// unknown option, however long, is quoted to 60 characters and an ellipsis.
TEST(CommandLine, MessagesNameTheLimitAndQuoteLittle) {
    // Kept in a named string because the case table stores just a pointer to its text. The two
    // dashes count toward the quoted 60 characters, which leaves 58 of the 4000 x's in the
    // message.
    const std::string novel = "--" + std::string(4000, 'x');
    const struct {
        std::vector<const char*> args;
        std::string error; // empty: accepted
    } cases[] = {
        {{"--frames", "2147483648"}, "--frames needs a whole number from 1 to 2147483647"},
        {{"--frames", "2147483647"}, ""},
        {{"--autopilot", "2147483648"}, "--autopilot needs a whole number from 1 to 2147483647"},
        {{"--screenshot", "2147483648:a.png"},
         "--screenshot needs N:FILE with N a whole number from 1 to 2147483647"},
        {{novel.c_str()}, "unknown option --" + std::string(58, 'x') + "…"},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters so that the very long option does not flood the failure output.
        SCOPED_TRACE(std::string(c.args[0]).substr(0, 20));
        CCommandLine options;
        std::string error;
        // The expected result follows from the expected message: Parse succeeds exactly where the
        // table has no error text, and must then leave the error empty too.
        EXPECT_EQ(Parse(c.args, &options, &error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// --at takes seconds, minutes and seconds, or a frame, and only for a replay watched in a window.
TEST(CommandLine, AtTakesAMomentOfAReplayInAWindow) {
    // Just one of the two fields carries the moment. A time leaves the frame at 0, and a frame
    // leaves the seconds at -1, since 0 seconds is itself a valid moment. "1:15" becomes 60 + 15 =
    // 75 seconds, and "f4500" becomes frame 4500.
    const struct {
        const char* at;
        int frame;
        double seconds;
    } moments[] = {{"75", 0, 75.0},    {"75.5", 0, 75.5},   {"0", 0, 0.0},         {"1:15", 0, 75.0},
                   {"0:05.5", 0, 5.5}, {"12:00", 0, 720.0}, {"f4500", 4500, -1.0}, {"f1", 1, -1.0}};
    for (const auto& m : moments) {
        CCommandLine options;
        std::string error;
        ASSERT_TRUE(Parse({"--window", "--replay", "r.rep", "--at", m.at}, &options, &error))
            << m.at << ": " << error;
        EXPECT_EQ(options.AtFrame, m.frame) << m.at;
        EXPECT_DOUBLE_EQ(options.AtSeconds, m.seconds) << m.at;
    }
    // After a colon the seconds need two digits and must stay below 60, so "1:5" and "1:60" fail,
    // and a second colon is not taken. "nan" and "inf" are listed because strtod-style parsing
    // accepts them as numbers.
    for (const char* bad :
         {"", "-5", "f0", "f", "fx", "1:60", "1:5", "1:", ":30", "ab", "1:2:3", "5s", "nan", "inf"}) {
        CCommandLine options;
        std::string error;
        EXPECT_FALSE(Parse({"--window", "--replay", "r.rep", "--at", bad}, &options, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // One case lacks the replay and the other lacks the window; both get the same message. The
    // vector type is spelled out because the loop cannot deduce an element type from nested
    // braces.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--at", "10"},
          std::vector<const char*>{"--headless", "--replay", "r.rep", "--at", "10"}}) {
        CCommandLine options;
        std::string error;
        EXPECT_FALSE(Parse(args, &options, &error));
        EXPECT_EQ(error, "--at needs a --replay watched in a window");
    }
}

// The autopilot plays as itself unless given a reaction time, which makes it play like a person.
TEST(CommandLine, ReadsTheAutopilotAndItsReaction) {
    CCommandLine options;
    std::string error;
    ASSERT_TRUE(Parse({"--autopilot", "7"}, &options, &error)) << error;
    EXPECT_EQ(options.Autopilot, 7);
    // 0 means that no reaction was given; asking for 0 outright is refused, as the malformed cases
    // show.
    EXPECT_EQ(options.Reaction, 0);
    // The reaction comes before the autopilot it depends on, so that dependency can be judged only
    // once the whole line is read. 60 is the largest reaction accepted. The reused options also
    // show the new seed 3 replacing the earlier 7.
    ASSERT_TRUE(Parse({"--reaction", "60", "--autopilot", "3"}, &options, &error)) << error;
    EXPECT_EQ(options.Autopilot, 3);
    EXPECT_EQ(options.Reaction, 60);
    EXPECT_NE(std::string(CCommandLine::Usage()).find("--reaction FRAMES"), std::string::npos);
}

TEST(CommandLine, UsageLineIsOneLine) {
    // A newline at the very end would fail this as well, so whoever prints the line has to end it.
    EXPECT_EQ(std::string(CCommandLine::UsageLine()).find('\n'), std::string::npos);
}

} // namespace
