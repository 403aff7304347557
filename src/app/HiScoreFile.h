// The high-score file: one 4-byte little-endian signed int. It only ever rises: every save reads
// it again under its folder's lock and writes the larger of the two, so a second copy of the game
// that started from an older record can't lower it. It lives in the data folder while that can be
// written; a per-user copy serves a data folder that can't be.
#pragma once

#include <string>

#include "app/RecordPlaces.h"

class CHiScoreFile {
public:
    CHiScoreFile() = default;
    CHiScoreFile(std::string primaryPath, std::string fallbackPath);
    // <data>/script/score.dat, with $XDG_DATA_HOME/zentrova/score.dat (default
    // ~/.local/share/zentrova/score.dat) for when the data folder is read-only.
    static CHiScoreFile InDataFolder();

    // Where the record is kept now: the data folder's file while its folder can be written, else
    // the per-user copy (empty when there is none either).
    std::string ActivePath() const;
    // The record: the data folder's file; where that folder can't be written, the larger of it
    // and the per-user copy. False when no file can be opened. A short file leaves *value as it was.
    bool Read(int* value) const;
    // Raises the record to `value`, never lowering it. *held, when given, gets what the record is
    // afterwards (`value` or more). False when it can't be saved; *error then says why in a few words.
    bool Raise(int value, std::string* error = nullptr, int* held = nullptr) const;

private:
    static bool RaiseIn(const std::string& path, int target, std::string* error, int* held);

    CRecordPlaces places_;
};
