// Where the game's data lives: every asset path is relative to it, with "/" separators.
#pragma once

#include <string>

class CDataFolder {
public:
    // The --data option when it is given, whatever is there; else the first folder that exists
    // of $ZENTROVA_DATA, <executable dir>/data, <executable dir>/../share/zentrova,
    // <executable dir>/../share/games/zentrova (Debian's place for a game's data beside
    // /usr/games); the executable's data folder when none does.
    static std::string Locate(const std::string& option);
    // Empty when `folder` can be played from; else the one line that says why not: "--data DIR: no
    // such folder" (or "not a folder") for a folder the player named, else "no game data in DIR";
    // the same for a folder that holds none of the game's folders (an empty one, or the wrong
    // one). A damaged install's missing files are named one by one as they are loaded instead.
    static std::string Unplayable(const std::string& folder, bool namedByOption);
    // The folder of the running program (the working folder if it cannot be told).
    static std::string ExecutableFolder();
    static void SetRoot(const std::string& root);
    static const std::string& Root();
    static std::string Path(const std::string& relative);
};
