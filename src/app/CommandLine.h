// The command line of the game: window mode, backend, run length, replays and traces, screenshots,
// the data folder and the debug switch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/EffectsLook.h"

class CCommandLine {
public:
    struct Screenshot {
        int frame = 0; // the first frame of the loop is 1
        std::string path;
    };

    // False with a short reason in *error when an argument is unknown or malformed.
    bool Parse(int argc, const char* const* argv, std::string* error);
    static const char* Usage();     // the full help text
    static const char* UsageLine(); // the one line printed for a bad argument

    int WindowMode = -1; // -1 = ask with the start dialog, 1 = window, 0 = full screen
    bool Headless = false;
    bool Debug = false;
    bool Help = false;
    bool Unpaced = false; // flips never wait for the display (benchmarks)
    bool Mute = false;    // no sound device at all
    int Frames = 0;       // 0 = run until quit
    int Autopilot = 0;    // the autopilot's seed; 0 = the keys come from the devices or a replay
    int Practice = 0;     // the practice point a run starts at; 0 = the run starts at the title
    int Reaction = 0;     // frames the autopilot sees late, playing like a person; 0 = it plays as itself
    std::string ReplayPath;
    std::string RecordPath;
    std::string TracePath;
    std::string DataDir;
    std::string FrameTimesPath;
    std::string CheckScriptPath; // set: check this stage file instead of playing
    std::vector<Screenshot> Screenshots;
    std::optional<CEffectsLook::Setting> Effects; // given: overrides the settings for this run
    int FrameParts = 0; // this frame's drawing is taken apart on stdout (benchmarks); 0 = none
    // --at: where a replay watched in a window opens, paused; a frame (fN) or seconds (S, M:SS).
    int AtFrame = 0;         // 0 = not given as a frame
    double AtSeconds = -1.0; // below 0 = not given in seconds

private:
    bool ParseOption(const std::string& option, const char* value, bool* usedValue, std::string* error);
};
