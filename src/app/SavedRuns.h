// The replays of finished games kept for the player, in a folder of their own: every game as a
// file named by when it ended (20241219-171205.rep), the newest twenty and those the top ten names
// kept; and as before last.rep (the last game) and best.rep (the best-scoring one). Each is
// written atomically; a best run is only ever replaced by a better one.
#pragma once

#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One replay as the REPLAYS screen lists it.
struct CSavedRun {
    std::string Name; // the file's name in the folder
    std::string Path;
    std::time_t Ended = 0;    // when its game ended: by its name, else when the file was written
    std::optional<int> Score; // the final score it says
    std::string Reached;      // as CFinishedGame has it; empty when the replay doesn't say
    double Seconds = 0.0;     // how long it plays
    std::string Problem;      // why it can't be played (damaged, another version); empty when it can
};

class CSavedRuns {
public:
    static constexpr int kNewestKept = 20;

    explicit CSavedRuns(std::string folder) : folder_(std::move(folder)) {}
    // $XDG_DATA_HOME/zentrova/replays (default ~/.local/share/zentrova/replays).
    static CSavedRuns InUserFolder();

    // Keeps a finished game's replay (ending in its final-score line) as the last run, and as the
    // best when its score beats the best run's or there is no readable best run. False with a
    // one-line reason ("PATH: cannot be written (why)") when something could not be written.
    bool Keep(const std::string& replayText, int score, std::string* error) const;
    // Keeps a finished game's replay as a file of its own, named by `date` (as CFinishedGame has
    // it); a second game of the same second takes -2, and so on. *name gets the file's name. False
    // with a one-line reason when it could not be written.
    bool Add(const std::string& replayText, const std::string& date, std::string* name,
             std::string* error) const;
    // Removes the games' own files but the newest kNewestKept and those named in `kept`; last.rep,
    // best.rep and every other file stay.
    void Prune(const std::set<std::string>& kept) const;
    // Every replay in the folder, newest first; last.rep and best.rep only where no game's own file
    // holds the same replay. A file that can't be played is listed with why.
    std::vector<CSavedRun> List() const;
    // Deletes one of the listed replays. False with a one-line reason when it could not be.
    bool Remove(const std::string& name, std::string* error) const;
    std::string LastPath() const { return folder_ + "/last.rep"; }
    std::string BestPath() const { return folder_ + "/best.rep"; }
    const std::string& Folder() const { return folder_; }

    // The name a game's own file of `date` starts with ("20241219-171205"), empty for a bad date;
    // and whether `name` is such a file.
    static std::string StemFor(const std::string& date);
    // Why a replay can't be played, for a player: a replay of another version said as such, else
    // where it is damaged and how; `error` is what reading it said, naming the file as `name`.
    static std::string WhyNotPlayable(const std::string& text, const std::string& name,
                                      const std::string& error);
    static bool IsGameFile(const std::string& name);

private:
    static bool Beats(int score, const std::string& bestText);

    std::string folder_;
};
