// The ten best games, in a small text file beside the high score:
//
//   zentrova-scores 1
//   SCORE DATE REACHED CONTINUES REPLAY    one line per game, best first; DATE as
//                                          2024-12-19T17:12:05 (local time); REACHED the stage
//                                          section (1, 2, ...), boss or clear; CONTINUES taken;
//                                          REPLAY the game's file in the saved runs' folder, or -
//
// Of two games with one score the earlier stays above. It is kept where the high score is and
// saved the same way: read again under its folder's lock at the moment of saving and merged, so a
// game another copy of the game entered meanwhile stays. score.dat itself is left as it always was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/RecordPlaces.h"

struct CTopTenRow {
    int Score = 0;
    std::string Date;    // 2024-12-19T17:12:05
    std::string Reached; // "1", "2", ... the stage section the game ended in; "boss"; "clear"
    int Continues = 0;   // taken in the game
    std::string Replay;  // the file's name in the saved runs' folder; empty when none was kept

    bool operator==(const CTopTenRow& other) const;
    // "SECTION 2", "BOSS", "CLEAR".
    static std::string ReachedText(const std::string& reached);
};

class CTopTenFile {
public:
    static constexpr int kVersion = 1;
    static constexpr int kRows = 10;

    CTopTenFile() = default;
    CTopTenFile(std::string primaryPath, std::string fallbackPath);
    // <data>/script/topten.dat, with $XDG_DATA_HOME/zentrova/topten.dat for a read-only data
    // folder, the same two places as the high score's.
    static CTopTenFile InDataFolder();

    // The table, best first. A missing file is an empty table; so is a damaged one, or one a newer
    // game wrote, and *problem then says what is wrong with it.
    std::vector<CTopTenRow> Read(std::string* problem) const;
    // Enters the game when it makes the table, below every game of its score or more. *place gets
    // where it went (1 to 10), or 0 when it did not enter. A damaged file counts as empty and is
    // replaced only by a table the game enters; a newer game's file is never replaced. False with
    // a reason in *error when the table it entered could not be written; *problem as for Read.
    bool Enter(const CTopTenRow& game, int* place, std::string* problem, std::string* error) const;
    // Where a game of `score` would go in `rows` (1 to 10), or 0 when it would not enter.
    static int PlaceFor(const std::vector<CTopTenRow>& rows, int score);
    std::string ActivePath() const { return places_.ActivePath(); }

private:
    enum class State { Missing, Read, Damaged, Newer };
    static State Parse(const std::string& path, const std::optional<std::string>& text,
                       std::vector<CTopTenRow>* rows, std::string* problem);
    static std::string TextFor(const std::vector<CTopTenRow>& rows);
    // Where the data folder can't be written, the per-user copy's table takes in the games the data
    // folder's still holds.
    void AddReadOnlyRows(std::vector<CTopTenRow>* rows) const;

    CRecordPlaces places_;
};
