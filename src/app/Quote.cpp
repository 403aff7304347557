// Characters are counted as UTF-8 code points, so a cut never splits one; a byte that is not UTF-8
// counts as one character of its own.
#include "app/Quote.h"

#include <vector>

namespace {

const char* const kEllipsis = "…";
constexpr size_t kPathHead = 20; // the path's start kept before the ellipsis

bool Continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Where each character starts, and the text's length as the last entry.
std::vector<size_t> CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !Continues(static_cast<unsigned char>(text[i])) || i - starts.back() >= 4) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

std::string Plain(std::string text) {
    for (char& c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return text;
}

} // namespace

std::string CQuote::Text(const std::string& text) {
    const std::vector<size_t> starts = CharacterStarts(text);
    if (starts.size() - 1 <= kMostCharacters) {
        return Plain(text);
    }
    return Plain(text.substr(0, starts[kMostCharacters])) + kEllipsis;
}

std::string CQuote::Path(const std::string& path) {
    const std::vector<size_t> starts = CharacterStarts(path);
    const size_t characters = starts.size() - 1;
    if (characters <= kMostCharacters) {
        return Plain(path);
    }
    const size_t tail = starts[characters - (kMostCharacters - kPathHead)];
    return Plain(path.substr(0, starts[kPathHead])) + kEllipsis + Plain(path.substr(tail));
}
