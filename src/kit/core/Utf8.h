// UTF-8 decoding that never fails: a byte that starts no valid sequence reads as U+FFFD.
#pragma once

#include <string>

namespace kit::core {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the code point at `at` and moves `at` past it; false at the end of the text.
bool NextCodePoint(const std::string& text, size_t& at, char32_t& codePoint);

} // namespace kit::core
