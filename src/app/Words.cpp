// Splitting a saved line into words, and reading a word as a number only when it is one whole.
#include "app/Words.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

// Runs of white space yield no empty words, and a blank line gives an empty vector.
std::vector<std::string> CWords::Of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool CWords::WholeNumber(const std::string& word, long long lo, long long hi, long long* out) {
    // Ten digits reach at most 9999999999, which fits a long long; "0042" passes as 42, and `out`
    // is untouched on failure.
    if (word.empty() || word.size() > 10 ||
        !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    // strtoll leaves errno alone on success, so an older error would reject a good word.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lo || value > hi) {
        return false;
    }
    *out = value;
    return true;
}

std::string CWords::Lower(std::string_view text) {
    std::string lower(text);
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string CWords::Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    // A kept character exists here, so the second search succeeds: " ab\r" gives 2 - 1 + 1 = 2
    // characters.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}
