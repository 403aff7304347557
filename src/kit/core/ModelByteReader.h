// A bounds-checked little-endian cursor over a model or motion file. A read past the end marks the
// reader failed and yields zero, so a parser checks Ok() once per record instead of per field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kit::core {

class ModelByteReader {
public:
    ModelByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    size_t Remaining() const { return ok_ ? size_ - pos_ : 0; }
    size_t Position() const { return pos_; }

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32();
    float F32();
    std::array<float, 2> F32x2();
    std::array<float, 3> F32x3();
    std::array<float, 4> F32x4();
    // Signed index of 1, 2 or 4 bytes (-1 = none).
    int32_t Index(int size);
    // Unsigned below 4 bytes, signed at 4 (vertex indices).
    int32_t VertexIndex(int size);
    // Points at `count` bytes and skips them; nullptr (and failed) when fewer are left.
    const uint8_t* Bytes(size_t count);
    // A count that precedes records of at least `minRecordSize` bytes each: fails (returning 0)
    // when it is negative or when that many records cannot fit in what is left.
    size_t Count(size_t minRecordSize);

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace kit::core
