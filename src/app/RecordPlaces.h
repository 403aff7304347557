// Where a file the player must never see lowered or lost is kept: in the data folder while that
// folder can be written, else in a per-user copy. The high score and the practice bests follow
// the same rule, so they always live side by side.
#pragma once

#include <string>

class CRecordPlaces {
public:
    CRecordPlaces() = default;
    CRecordPlaces(std::string primaryPath, std::string fallbackPath);
    // <data>/script/NAME, with $XDG_DATA_HOME/zentrova/NAME (default ~/.local/share/zentrova/NAME)
    // for a data folder that can't be written.
    static CRecordPlaces InDataFolder(const std::string& name);

    const std::string& Primary() const { return primaryPath_; }
    const std::string& Fallback() const { return fallbackPath_; }
    // 0 when the data folder's file can be written, else why not (an errno).
    int PrimaryUnwritable() const;
    bool PrimaryWritable() const { return PrimaryUnwritable() == 0; }
    // Where the file is kept now: the data folder's while its folder can be written, else the
    // per-user copy (empty when there is none either).
    std::string ActivePath() const;

private:
    std::string primaryPath_;
    std::string fallbackPath_;
};
