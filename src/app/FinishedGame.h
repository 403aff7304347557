// What is kept of a game that has ended: its score, when it ended, how far it got and the
// continues it took. The saved runs, the top ten and the replays' list all speak of it.
#pragma once

#include <string>

struct CFinishedGame {
    int Score = 0;
    std::string Date;    // 2024-12-19T17:12:05, local time
    std::string Reached; // "1", "2", ... the stage section it ended in; "boss"; "clear"
    int Continues = 0;

    // This moment as a Date.
    static std::string DateNow();
    // A word for how far a game got: "1", "2", ... (a stage section), "boss" or "clear".
    static bool IsReached(const std::string& word);
};
