// The replays of finished games kept for the player: last.rep (the last game) and best.rep (the
// best-scoring one) in a folder of their own, each replaced atomically; a best run is only ever
// replaced by a better one.
#pragma once

#include <string>

class CSavedRuns {
public:
    explicit CSavedRuns(std::string folder) : folder_(std::move(folder)) {}
    // $XDG_DATA_HOME/zentrova/replays (default ~/.local/share/zentrova/replays).
    static CSavedRuns InUserFolder();

    // Keeps a finished game's replay (ending in its final-score line) as the last run, and as the
    // best when its score beats the best run's or there is no readable best run. False with a
    // one-line reason ("PATH: cannot be written (why)") when something could not be written.
    bool Keep(const std::string& replayText, int score, std::string* error) const;
    std::string LastPath() const { return folder_ + "/last.rep"; }
    std::string BestPath() const { return folder_ + "/best.rep"; }

private:
    static bool Beats(int score, const std::string& bestText);

    std::string folder_;
};
