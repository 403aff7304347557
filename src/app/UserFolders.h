// The player's own folders, after the XDG base directories: where the game keeps what it saves
// ($XDG_DATA_HOME/zentrova) and where it reads the player's settings ($XDG_CONFIG_HOME/zentrova).
#pragma once

#include <string>

class CUserFolders {
public:
    // Empty when neither the variable (an absolute path) nor $HOME is set.
    static std::string Data();   // $XDG_DATA_HOME/zentrova, else ~/.local/share/zentrova
    static std::string Config(); // $XDG_CONFIG_HOME/zentrova, else ~/.config/zentrova
};
