// What a warning quotes of the player's own text (a setting's name, a key name, an option, a
// path): at most 60 characters, cut with an ellipsis, and control characters shown as "?", so a
// pasted novel or a stray escape sequence still makes one short, plain line.
#pragma once

#include <string>

class CQuote {
public:
    static constexpr size_t kMostCharacters = 60;

    // The first 60 characters, then "…".
    static std::string Text(const std::string& text);
    // A path keeps its start and its end, where its file's name is: "/home/…/best.rep".
    static std::string Path(const std::string& path);
};
