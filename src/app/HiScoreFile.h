// The high-score file: one 4-byte little-endian signed int, replaced atomically so that a run dying
// mid-write keeps the old score. Where the data folder can't be written, a per-user copy serves.
#pragma once

#include <string>

class CHiScoreFile {
public:
    CHiScoreFile() = default;
    CHiScoreFile(std::string primaryPath, std::string fallbackPath);
    // <data>/script/score.dat, with $XDG_DATA_HOME/zentrova/score.dat (default
    // ~/.local/share/zentrova/score.dat) for when the data folder is read-only.
    static CHiScoreFile InDataFolder();
    static std::string TemporaryPath(const std::string& path);

    // False when no file can be opened. A short file leaves *value as it was.
    bool Read(int* value) const;
    // False when neither place can be written; *error, when given, then says why in a few words.
    bool Write(int value, std::string* error = nullptr) const;
    // The per-user copy, once it exists, wins over the data folder's.
    const std::string& ActivePath() const;

private:
    static bool WriteAtomically(const std::string& path, int value, std::string* error);

    std::string primaryPath_;
    std::string fallbackPath_;
};
