// UTF-16LE and UTF-8 by hand; Shift_JIS through glibc's iconv (code page 932, the variant MMD
// writes, which also covers the full-width tilde and the NEC signs that plain Shift_JIS lacks).
#include "core/ModelText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kit::core {
namespace {

// Converts text between UTF-8 and two model-file encodings. The UTF-16LE functions go one code
// point at a time: one helper decodes to a char32_t and another appends it in the target encoding.
// The Shift_JIS functions instead hand the whole text to a Converter, whose iconv descriptor stays
// open between calls, one per direction and thread. Undecodable input turns into a substitute
// character, so callers get a string rather than an error.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::string& out, char32_t c) {
    auto unit = [&out](uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        // Past the 16-bit range the value is split into a surrogate pair: U+1F600 leaves 0xF600,
        // whose top bits give 0xD83D and low ten bits 0xDE00.
        c -= 0x10000;
        unit(0xD800 | (c >> 10));
        unit(0xDC00 | (c & 0x3FF));
    }
}

// Decodes one UTF-8 character at `i`, advancing it; malformed bytes give the replacement.
char32_t NextUtf8(const std::string& text, size_t& i) {
    const auto lead = static_cast<uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    // A continuation byte (0x80 to 0xBF) cannot lead a character, so it gets -1 and is replaced on
    // its own.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // Leads above 0xF4 could only encode values past U+10FFFF.
    if (extra < 0 || lead > 0xF4) return kReplacement;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is decoded next as its own
        // character: E3 41 gives U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    return c;
}

class Converter {
public:
    Converter(const char* to, const char* from, bool utf8Input)
        : cd_(iconv_open(to, from)), utf8Input_(utf8Input) {}
    ~Converter() {
        if (Ready()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as -1 cast to iconv_t, not as null.
    bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as converts; an unconvertible input character becomes `substitute` when
    // that is non-empty, else ends the output.
    std::string Run(const char* data, size_t size, const std::string& substitute) {
        std::string out;
        if (!Ready()) return out;
        // Puts the descriptor back in its initial state, since an earlier call may have stopped
        // partway through its input.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> buffer(size * 4 + 16);
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            size_t outLeft = buffer.size();
            const size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            // Output produced before an error is kept, so this append must come before the result
            // is examined.
            out.append(buffer.data(), outPtr);
            if (result != static_cast<size_t>(-1)) break;
            // The output buffer was full; its content is already saved, so the loop goes on with
            // the buffer emptied.
            if (errno == E2BIG) continue;
            // An incomplete character at the end gives EINVAL, not EILSEQ, and so ends the output
            // without a substitute.
            if (errno != EILSEQ || substitute.empty()) break;
            out += substitute;
            // After EILSEQ, iconv leaves `in` at the offending character, so its first byte
            // decides how far to skip. The skip is capped at what is left, and `inLeft` is reduced
            // last because both steps need its old value.
            const size_t skip = SkipLength(static_cast<uint8_t>(*in));
            in += std::min(skip, inLeft);
            inLeft -= std::min(skip, inLeft);
        }
        return out;
    }

private:
    // The length of the offending character: a whole UTF-8 sequence, or one Shift_JIS byte pair.
    size_t SkipLength(uint8_t lead) const {
        if (utf8Input_) return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return 1;
    }

    iconv_t cd_;
    bool utf8Input_;
};

Converter& FromShiftJis() {
    // An iconv descriptor carries conversion state, so each thread opens its own at first use and
    // keeps it.
    thread_local Converter converter("UTF-8", "CP932", false);
    return converter;
}

Converter& ToShiftJis() {
    thread_local Converter converter("CP932", "UTF-8", true);
    return converter;
}

} // namespace

std::string Utf16LeToUtf8(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve(size);
    size_t i = 0;
    while (i + 1 < size) {
        char32_t unit = data[i] | (data[i + 1] << 8);
        i += 2;
        if (unit >= 0xD800 && unit < 0xDC00) {
            // A high surrogate at the end of the data gets 0 here, which fails the range test
            // below like any other wrong partner. That partner is not consumed and is decoded in
            // the next round.
            const char32_t low = i + 1 < size ? static_cast<char32_t>(data[i] | (data[i + 1] << 8)) : 0;
            if (low >= 0xDC00 && low < 0xE000) {
                i += 2;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            } else {
                unit = kReplacement;
            }
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    // An odd size leaves one byte that cannot form a unit.
    if (i < size) AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf8ToUtf16Le(const std::string& text) {
    std::string out;
    // Two output bytes per input byte is the upper bound, reached by ASCII.
    out.reserve(text.size() * 2);
    size_t i = 0;
    while (i < text.size())
        AppendUtf16(out, NextUtf8(text, i));
    return out;
}

std::string ShiftJisToUtf8(const uint8_t* data, size_t size) {
    size_t length = 0;
    while (length < size && data[length] != 0)
        ++length;
    // The substitute is appended unconverted, so it must already be in the output encoding; these
    // bytes are U+FFFD in UTF-8.
    return FromShiftJis().Run(reinterpret_cast<const char*>(data), length, "\xEF\xBF\xBD");
}

std::string Utf8ToShiftJis(const std::string& text) {
    return ToShiftJis().Run(text.data(), text.size(), "?");
}

} // namespace kit::core
