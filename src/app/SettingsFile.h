// Writing the player's settings back into settings.ini as the game's OPTIONS change them, the way
// a person would edit it: the comments, blank lines, sections and lines the game doesn't know stay
// where they are, a changed setting's line gets its new value in its own spelling and spacing, and
// a setting with no line gets one at the end. The last line naming a setting is the one that counts
// when the file is read; where that line can't be read, it stays as it was (its warning with it)
// and the new value goes after it, at the end.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CSettingsFile {
public:
    using Changes = std::vector<std::pair<std::string, std::string>>; // (name, value)

    // `text` with `changes` made.
    static std::string Rewrite(const std::string& text, const Changes& changes);
    // Makes `changes` in the file at `path`, read again at the moment of writing (so the player's
    // own edits since stay) and replaced atomically; a missing file and its folder are made. False
    // with one line in *error ("PATH: cannot be written (why)").
    static bool Save(const std::string& path, const Changes& changes, std::string* error);
};
