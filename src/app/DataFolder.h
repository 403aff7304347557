// Where the game's data lives: every asset path is relative to it, with "/" separators.
#pragma once

#include <string>

class CDataFolder {
public:
    // The first that exists of: the --data option, $ZENTROVA_DATA, <executable dir>/data,
    // <executable dir>/../share/zentrova, <executable dir>/../share/games/zentrova (Debian's place
    // for a game's data beside /usr/games); the executable's data folder when none does.
    static std::string Locate(const std::string& option);
    // The folder of the running program (the working folder if it cannot be told).
    static std::string ExecutableFolder();
    static void SetRoot(const std::string& root);
    static const std::string& Root();
    static std::string Path(const std::string& relative);
};
