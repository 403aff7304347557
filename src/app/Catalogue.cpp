// Reading a .mo file: a header, then two tables of (length, offset) pairs, one of the original
// texts and one of their translations, in either byte order. Every length and offset is checked
// against the file, so a damaged catalogue is refused and never read past its end.
#include "app/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "app/Words.h"

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kHeaderBytes = 28;

class CMoReader {
public:
    explicit CMoReader(std::string_view bytes) : bytes_(bytes) {}

    // The byte order, from the magic number; false when neither order gives it.
    bool ReadOrder() {
        swapped_ = false;
        if (Word(0) == kMagic) return true;
        swapped_ = true;
        return Word(0) == kMagic;
    }

    uint32_t Word(size_t at) const {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<uint8_t>(bytes_[at + (swapped_ ? i : 3 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    // The text whose (length, offset) pair is at `at`; false when it lies outside the file.
    bool Text(size_t at, std::string_view* text) const {
        if (at + 8 > bytes_.size()) return false;
        const uint64_t length = Word(at), offset = Word(at + 4);
        if (offset + length > bytes_.size()) return false;
        *text = bytes_.substr(offset, length);
        return true;
    }

private:
    std::string_view bytes_;
    bool swapped_ = false;
};

// The first form of a text with plural forms ("one\0many").
std::string_view FirstForm(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The header's charset, from its "Content-Type: text/plain; charset=NAME" line.
std::string Charset(std::string_view header) {
    const std::string lower = CWords::Lower(header);
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) return std::string();
    const size_t start = at + 8;
    const size_t end = lower.find_first_of(" ;\n", start);
    return lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

bool CCatalogue::Parse(std::string_view bytes, std::string* error) {
    translations_.clear();
    CMoReader reader(bytes);
    if (bytes.size() < kHeaderBytes || !reader.ReadOrder()) {
        *error = "not a message catalogue";
        return false;
    }
    const uint32_t major = reader.Word(4) >> 16;
    if (major > 1) {
        *error = "a message catalogue of an unknown revision";
        return false;
    }
    const uint64_t count = reader.Word(8), originals = reader.Word(12), translations = reader.Word(16);
    std::map<std::string, std::string, std::less<>> read;
    for (uint64_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!reader.Text(originals + 8 * i, &original) || !reader.Text(translations + 8 * i, &translation)) {
            *error = "a damaged message catalogue (a text lies outside the file)";
            return false;
        }
        if (original.empty()) {
            const std::string charset = Charset(translation);
            if (!charset.empty() && charset != "utf-8" && charset != "utf8" && charset != "ascii") {
                *error = "a message catalogue in " + charset + ", not UTF-8";
                return false;
            }
            continue;
        }
        const std::string_view shown = FirstForm(translation);
        if (!shown.empty()) read.emplace(FirstForm(original), shown);
    }
    translations_ = std::move(read);
    return true;
}

bool CCatalogue::Load(const std::string& path, std::string* error) {
    translations_.clear();
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        *error = path + ": cannot be read";
        return false;
    }
    if (!Parse(bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

const std::string* CCatalogue::Find(std::string_view text) const {
    const auto found = translations_.find(text);
    return found == translations_.end() ? nullptr : &found->second;
}
