// UTF-8 decoding: overlong forms, surrogates, stray continuation bytes and cut sequences each
// give one U+FFFD and skip one byte, so the rest of the text still reads.
#include "core/Utf8.h"

namespace kit::core {
namespace {

struct SequenceRule {
    int length;
    char32_t minimum;
};

SequenceRule RuleForLead(unsigned char lead) {
    if (lead < 0x80) return {1, 0};
    if ((lead & 0xE0) == 0xC0) return {2, 0x80};
    if ((lead & 0xF0) == 0xE0) return {3, 0x800};
    if ((lead & 0xF8) == 0xF0) return {4, 0x10000};
    return {0, 0};
}

} // namespace

bool NextCodePoint(const std::string& text, size_t& at, char32_t& codePoint) {
    if (at >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[at]);
    const SequenceRule rule = RuleForLead(lead);
    codePoint = kReplacementCharacter;
    if (rule.length == 0 || at + rule.length > text.size()) {
        ++at;
        return true;
    }
    char32_t value = rule.length == 1 ? lead : lead & (0x7F >> rule.length);
    for (int i = 1; i < rule.length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return true;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < rule.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return true;
    }
    codePoint = value;
    at += rule.length;
    return true;
}

} // namespace kit::core
