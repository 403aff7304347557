// Text conversions for model and motion files: PMX text is UTF-16LE or UTF-8, VMD names are
// Shift_JIS; the kit works in UTF-8 throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit::core {

// Malformed input never fails: a broken sequence becomes U+FFFD.
std::string Utf16LeToUtf8(const uint8_t* data, size_t size);
std::string Utf8ToUtf16Le(const std::string& text);
// Stops at the first NUL. A double-byte character cut short by the field's end is dropped.
std::string ShiftJisToUtf8(const uint8_t* data, size_t size);
// Characters Shift_JIS lacks become '?'.
std::string Utf8ToShiftJis(const std::string& text);

} // namespace kit::core
