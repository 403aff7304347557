// A growing little-endian byte buffer for the model and motion writers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::core {

class ModelByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    template <size_t N> void F32s(const std::array<float, N>& v) {
        for (float f : v)
            F32(f);
    }
    void Index(int32_t index, int size); // 1, 2 or 4 bytes; vertex indices use the same bits
    void Bytes(const void* data, size_t size);
    // Exactly `size` bytes: the text cut to fit, then NUL padding.
    void FixedText(const std::string& text, size_t size);

    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace kit::core
