// The little-endian byte buffer of the model and motion writers, and whole-file helpers.
#include "core/ModelByteWriter.h"

#include <cstring>
#include <fstream>

namespace kit::core {

// Numbers are appended low byte first, signed ones and floats as their bit patterns, matching what
// ModelByteReader reads back. The buffer only grows until Take moves it out, and the file helpers
// report failure by returning false.
void ModelByteWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void ModelByteWriter::U32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        U8(static_cast<uint8_t>(v >> shift));
}

void ModelByteWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

// Only the low bytes are kept, so -1 in one byte is 0xFF. Any size other than 1 or 2 writes four
// bytes.
void ModelByteWriter::Index(int32_t index, int size) {
    if (size == 1) {
        U8(static_cast<uint8_t>(index));
    } else if (size == 2) {
        U16(static_cast<uint16_t>(index));
    } else {
        I32(index);
    }
}

void ModelByteWriter::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

// With size 5, "abc" is followed by two zeros; text that fills the field gets no terminator.
void ModelByteWriter::FixedText(const std::string& text, size_t size) {
    const size_t used = std::min(text.size(), size);
    Bytes(text.data(), used);
    bytes_.insert(bytes_.end(), size - used, 0);
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // After a failed open this write does nothing, and the stream's failed state makes the result
    // false.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, which the cast to size_t would turn into a huge length.
    if (size < 0) return false;
    file.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read returns false too, with `bytes` already resized.
    return static_cast<bool>(file);
}

} // namespace kit::core
