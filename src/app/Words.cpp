// Splitting a saved line into words, and reading a word as a number only when it is one whole.
#include "app/Words.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

std::vector<std::string> CWords::Of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool CWords::WholeNumber(const std::string& word, long long lo, long long hi, long long* out) {
    if (word.empty() || word.size() > 10 ||
        !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lo || value > hi) {
        return false;
    }
    *out = value;
    return true;
}
