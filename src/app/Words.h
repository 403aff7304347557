// The words of a saved file's line, as the record readers take them: split on white space, and a
// number only when it is plain digits inside its range (no sign, no spaces, no overflow).
#pragma once

#include <string>
#include <vector>

class CWords {
public:
    static std::vector<std::string> Of(const std::string& line);
    // At most ten digits, from lo to hi.
    static bool WholeNumber(const std::string& word, long long lo, long long hi, long long* out);
};
