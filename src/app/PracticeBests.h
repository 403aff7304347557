// The best score of each practice point, in a small text file beside the high score:
//
//   zentrova-practice 1
//   CLOCK SCORE          one line per point: the stage clock it starts at (script ticks), its best
//
// It is kept where the high score is and saved the same way: read again under its folder's lock
// at the moment of saving and merged, so a better score another copy of the game saved meanwhile
// is kept and a best is never lowered.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/RecordPlaces.h"

class CPracticeBests {
public:
    static constexpr int kVersion = 1;

    CPracticeBests() = default;
    CPracticeBests(std::string primaryPath, std::string fallbackPath);
    // <data>/script/practice.dat, with $XDG_DATA_HOME/zentrova/practice.dat for a read-only data
    // folder, the same two places as the high score's.
    static CPracticeBests InDataFolder();

    // The bests by clock. A missing file is an empty table; so is a damaged one, or one a newer
    // game wrote, and *problem then says what is wrong with it.
    std::map<int, int> Read(std::string* problem) const;
    // `score` becomes the best of the point at `clock` when it beats the best there. A damaged file
    // counts as empty and is replaced only then; a newer game's file is never replaced. False with a
    // reason in *error when a better score could not be written; *problem as for Read.
    bool Keep(int clock, int score, std::string* problem, std::string* error) const;
    std::string ActivePath() const { return places_.ActivePath(); }

private:
    enum class State { Missing, Read, Damaged, Newer };
    // The table the file at `path` holds (nullopt: no file), or why it holds none.
    static State Parse(const std::string& path, const std::optional<std::string>& text,
                       std::map<int, int>* bests, std::string* problem);
    // Where the data folder can't be written, the per-user copy's table takes in what the data
    // folder's still holds.
    void AddReadOnlyBests(std::map<int, int>* bests) const;

    CRecordPlaces places_;
};
