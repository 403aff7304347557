// Parsing the game's options; every malformed value is refused rather than guessed at.
#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/Autopilot.h"
#include "app/Quote.h"

namespace {

// Accepts decimal digits for a value from 1 to INT_MAX and writes *out only on success. The test
// of the first character is needed because strtol by itself skips leading blanks and takes a sign,
// so " 5" and "+5" are refused here.
bool ParsePositive(const std::string& text, int* out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    // strtol reports overflow through errno but never clears it, so an error left by an earlier
    // call would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text such as "12x". The INT_MAX test matters where long is
    // wider than int, since the cast below would otherwise change the value.
    if (errno != 0 || *end != '\0' || value < 1 || value > INT_MAX) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Splits at the first colon, so the path may hold colons itself: "3:out:1.png" gives frame 3 and
// the path "out:1.png". The path is stored before the number is checked, so after a false return
// *out may be half filled and must be dropped, as ParseOption does.
bool ParseScreenshot(const std::string& text, CCommandLine::Screenshot* out) {
    const std::string::size_type colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return false;
    }
    out->path = text.substr(colon + 1);
    return ParsePositive(text.substr(0, colon), &out->frame);
}

// Accepts 0 up to ten million seconds, fractions included. The leading digit keeps out signs,
// blanks, ".5" and the words "inf" and "nan", which strtod would take.
bool ParseSeconds(const std::string& text, double* out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Written as a negated >= so that a NaN, which fails every comparison, is refused too. No
    // errno test is needed for overflow: strtod then returns a huge value, which the upper limit
    // catches.
    if (*end != '\0' || !(value >= 0.0) || value > 1.0e7) {
        return false;
    }
    *out = value;
    return true;
}

// "f4500" is a frame; "75.5" seconds; "1:15.5" minutes and seconds (the seconds below 60).
bool ParseMoment(const std::string& text, int* frame, double* seconds) {
    // Only one of the two outputs is ever written, so the caller must set both to their "not
    // given" values first. "f0" is refused, because ParsePositive starts at 1.
    if (!text.empty() && text[0] == 'f') {
        return ParsePositive(text.substr(1), frame);
    }
    const std::string::size_type colon = text.find(':');
    if (colon == std::string::npos) {
        return ParseSeconds(text, seconds);
    }
    int minutes = 0;
    double within = 0.0;
    const std::string head = text.substr(0, colon);
    // "0" is let through by name because ParsePositive refuses zero; minutes then keeps its
    // initial 0, so "0:30" gives 30 seconds. The tests on colon + 3 and colon + 2 ask for two
    // characters before any decimal point: "1:05" gives 65 and "1:15.5" gives 75.5, while "1:5"
    // and "1:5.5" are refused. The length test has to come before text[colon + 2] is read.
    if (!(head == "0" || ParsePositive(head, &minutes)) || !ParseSeconds(text.substr(colon + 1), &within) ||
        within >= 60.0 || colon + 3 > text.size() || text[colon + 2] == '.' || minutes > 100000) {
        return false;
    }
    *seconds = minutes * 60.0 + within;
    return true;
}

} // namespace

const char* CCommandLine::UsageLine() {
    // This list and the help text below are kept by hand beside ParseOption, so a new option has
    // to be added in all three places. Unlike the help text, this line has no newline at its end.
    return "usage: zentrova [--window|--fullscreen] [--mute] [--headless] [--frames N] [--replay FILE] "
           "[--record FILE] [--trace FILE] [--screenshot N:FILE]... [--autopilot SEED [--reaction FRAMES]] "
           "[--practice N] "
           "[--data DIR] "
           "[--debug] [--unpaced] [--frame-times FILE] [--check-script FILE] [--effects auto|full|light] "
           "[--frame-parts N] [--at TIME] [--help]";
}

const char* CCommandLine::Usage() {
    return "usage: zentrova [options]\n"
           "  --window            start in a window, without the start dialog\n"
           "  --fullscreen        start full screen, without the start dialog\n"
           "  --mute              play without sound (no sound device is opened)\n"
           "  --headless          no window and no sound device; each frame lasts 16.8 ms\n"
           "  --frames N          end the run normally after N frames\n"
           "  --replay FILE       play the keys recorded in FILE; headless and without --frames, the\n"
           "                      run ends with the recording\n"
           "                      with --window, the replay theater: Space pauses, . and , step a\n"
           "                      frame, Up and Down change the speed, Left and Right seek 10 s (with\n"
           "                      Shift 60 s), PageUp and PageDown go to the marks, Home to the start,\n"
           "                      T shows the keys held, X leaves\n"
           "  --at TIME           open the watched replay at TIME, paused: seconds, M:SS or fN for a\n"
           "                      frame; with --frames or --screenshot it plays on from there\n"
           "  --record FILE       record the keys of this run into FILE\n"
           "  --trace FILE        write one line of game state per frame into FILE\n"
           "  --screenshot N:FILE save the picture of frame N (the first is 1) as a PNG; repeatable\n"
           "  --autopilot SEED    let the autopilot play, whole games one after another\n"
           "  --practice N        start at once a practice game at the stage's Nth practice point\n"
           "                      (1: the stage's start; then about 10 s before each mid-boss and\n"
           "                      before the final boss); it keeps its own best for that point, never\n"
           "                      the high score, and ends at its game over or the ending\n"
           "  --reaction FRAMES   with --autopilot: play like a person who sees the screen FRAMES\n"
           "                      frames late (1 to 60; 12 is a fifth of a second), misjudges it a\n"
           "                      little and holds each move for a few frames\n"
           "  --data DIR          read the game data from DIR\n"
           "  --debug             turn the debug switch on (debug view and keys)\n"
           "  --unpaced           flip as fast as the window allows instead of 60 times a second\n"
           "                      (benchmarks; the frame time is 16.8 ms unless a replay gives one)\n"
           "  --frame-times FILE  write each frame's wall and processor microseconds into FILE\n"
           "  --check-script FILE check a stage file instead of playing: each problem is printed as\n"
           "                      FILE:LINE: what; the exit status is 0 for a clean stage, 1 otherwise\n"
           "  --effects LOOK      draw the effects full, light (for a software renderer) or auto\n"
           "                      (light on a software renderer), whatever the settings say\n"
           "  --frame-parts N     once frame N is shown, draw it again and again, whole and with each\n"
           "                      task list left out, in both looks, and print the medians (benchmarks)\n"
           "                      (with --frame-times or --frame-parts a replay in a window is watched\n"
           "                      straight through, without the theater)\n"
           "  --help              show this text\n"
           "Settings are read from $XDG_CONFIG_HOME/zentrova/settings.ini (see zentrova(6)); there\n"
           "\"continues = N\" (0 to 9, default 3) sets how many continues a game allows.\n";
}

// Works through the arguments from 1, skipping the program's name, and stops at the first bad one;
// fields set before it keep their values. A repeated option replaces its earlier value, except
// --screenshot, which adds to the list.
bool CCommandLine::Parse(int argc, const char* const* argv, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        // The next argument is offered to every option, and usedValue tells whether it was taken.
        // Null marks the end of the line, so a last option without its value is noticed.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool usedValue = false;
        if (!ParseOption(argv[i], value, &usedValue, error)) {
            return false;
        }
        if (usedValue) {
            ++i;
        }
    }
    // Checks between options wait until the whole line is read, so their order on it doesn't
    // matter. Zero can stand for "not given" here because ParsePositive never yields it.
    if (Autopilot != 0 && !ReplayPath.empty()) {
        *error = "--autopilot and --replay can't both play";
        return false;
    }
    if (Practice != 0 && !ReplayPath.empty()) {
        *error = "--practice and --replay can't both choose where the run starts";
        return false;
    }
    if (Reaction != 0 && Autopilot == 0) {
        *error = "--reaction needs --autopilot";
        return false;
    }
    // AtSeconds is compared with >= because 0 is a real place to open: "--at 0" gives 0.0, while
    // the default is -1.
    if ((AtFrame > 0 || AtSeconds >= 0.0) && (ReplayPath.empty() || Headless)) {
        *error = "--at needs a --replay watched in a window";
        return false;
    }
    return true;
}

bool CCommandLine::ParseOption(const std::string& option, const char* value, bool* usedValue,
                               std::string* error) {
    if (option == "--window" || option == "--fullscreen") {
        WindowMode = option == "--window" ? 1 : 0;
        return true;
    }
    // Switches return before *usedValue is set, so the argument after them is read as an option of
    // its own.
    if (option == "--headless" || option == "--debug" || option == "--help" || option == "--unpaced" ||
        option == "--mute") {
        // Unpaced is the arm for whatever is left, so a switch added to the condition above needs
        // its own arm here, or it would turn Unpaced on.
        bool& flag = option == "--headless" ? Headless
                     : option == "--debug"  ? Debug
                     : option == "--help"   ? Help
                     : option == "--mute"   ? Mute
                                            : Unpaced;
        flag = true;
        return true;
    }
    const bool takesValue = option == "--frames" || option == "--replay" || option == "--record" ||
                            option == "--trace" || option == "--screenshot" || option == "--data" ||
                            option == "--autopilot" || option == "--reaction" || option == "--practice" ||
                            option == "--frame-times" || option == "--check-script" ||
                            option == "--effects" || option == "--frame-parts" || option == "--at";
    if (!takesValue) {
        *error = "unknown option " + CQuote::Text(option);
        return false;
    }
    // Refusing an empty value lets the rest of the program read an empty path field as "not
    // given".
    if (value == nullptr || value[0] == '\0') {
        *error = option + " needs a value";
        return false;
    }
    *usedValue = true;
    if (option == "--frames") {
        if (!ParsePositive(value, &Frames)) {
            *error = "--frames needs a whole number from 1 to " + std::to_string(INT_MAX);
            return false;
        }
    } else if (option == "--frame-parts") {
        if (!ParsePositive(value, &FrameParts)) {
            *error = "--frame-parts needs a whole number from 1 to " + std::to_string(INT_MAX);
            return false;
        }
    } else if (option == "--autopilot") {
        if (!ParsePositive(value, &Autopilot)) {
            *error = "--autopilot needs a whole number from 1 to " + std::to_string(INT_MAX);
            return false;
        }
    } else if (option == "--practice") {
        if (!ParsePositive(value, &Practice)) {
            *error = "--practice needs a practice point's number, from 1";
            return false;
        }
    } else if (option == "--reaction") {
        // Reaction may already hold a number above the limit when this fails; that does no harm
        // within Parse, which gives up at once.
        if (!ParsePositive(value, &Reaction) || Reaction > CAutopilot::kMaxReaction) {
            *error = "--reaction needs a whole number of frames from 1 to 60";
            return false;
        }
    } else if (option == "--effects") {
        // Parsed into a local first, so Effects stays without a value unless the word is a known
        // one.
        CEffectsLook::Setting look;
        if (!CEffectsLook::ParseSetting(value, &look)) {
            *error = "--effects needs auto, full or light";
            return false;
        }
        Effects = look;
    } else if (option == "--at") {
        // Both forms are reset so that a later --at fully replaces an earlier one: after "--at
        // f100 --at 75.5" AtFrame is 0 and AtSeconds is 75.5, not both set.
        AtFrame = 0;
        AtSeconds = -1.0;
        if (!ParseMoment(value, &AtFrame, &AtSeconds)) {
            *error = "--at needs seconds, M:SS or fN for a frame, not " + CQuote::Text(value);
            return false;
        }
    } else if (option == "--screenshot") {
        Screenshot shot;
        if (!ParseScreenshot(value, &shot)) {
            *error = "--screenshot needs N:FILE with N a whole number from 1 to " + std::to_string(INT_MAX);
            return false;
        }
        Screenshots.push_back(shot);
    } else {
        // DataDir is the arm for whatever is left: an option added to takesValue without a branch
        // of its own would overwrite the data folder.
        std::string& path = option == "--replay"         ? ReplayPath
                            : option == "--record"       ? RecordPath
                            : option == "--trace"        ? TracePath
                            : option == "--frame-times"  ? FrameTimesPath
                            : option == "--check-script" ? CheckScriptPath
                                                         : DataDir;
        path = value;
    }
    return true;
}
