// Watching a saved replay from inside the game. A screen asks with Request; once the pass that
// asked is over, the replay plays from start-up in the replay theater, in a world of its own,
// while the asking world waits as it was, and when the replay has played out, or the viewer
// presses X (B on a gamepad), the game comes back to that screen, its own session, records and
// recording untouched. Escape and closing the window still end the game at once.
#pragma once

#include <optional>
#include <string>

class CReplayWatch {
public:
    // Asks for the replay at `path` to be watched after this pass. A run played by a replay or the
    // autopilot watches nothing: the watches it shows were the player's own.
    static void Request(const std::string& path);
    // The request of the pass just done, taken so it is acted on once.
    static std::optional<std::string> Take();

    enum class End { Back, Quit };
    // What the main loop does after each pass: watches the replay the pass asked for, if any.
    static End WatchAsked();
    // Plays `path` and comes back to the waiting world; Quit when the viewer ended the game (Escape,
    // the window closed). The world's WatchProblem then says, in one line, why the replay could not
    // be watched to its end (empty when it was).
    static End Watch(const std::string& path);
};
