// The words of a saved file's line, as the record readers take them: split on white space, and a
// number only when it is plain digits inside its range (no sign, no spaces, no overflow); and the
// small text work the settings and the catalogues share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CWords {
public:
    static std::vector<std::string> Of(const std::string& line);
    // At most ten digits, from lo to hi.
    static bool WholeNumber(const std::string& word, long long lo, long long hi, long long* out);
    // ASCII letters made small, for names matched in any case; other bytes stay as they are.
    static std::string Lower(std::string_view text);
    // Without the spaces, tabs and carriage returns at either end.
    static std::string Trimmed(const std::string& text);
};
