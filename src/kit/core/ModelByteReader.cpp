// The bounds-checked little-endian cursor of the model and motion readers.
#include "core/ModelByteReader.h"

#include <cstring>

namespace kit::core {

// Each read comes down to this one check, and the position moves only when it passes. The first
// failure sticks: later reads get nullptr and number reads give zero, even if bytes remain, so a
// parser can finish a record before asking Ok(). Comparing against size_ - pos_ keeps a huge count
// from overflowing the sum.
const uint8_t* ModelByteReader::Bytes(size_t count) {
    if (!ok_ || count > size_ - pos_) {
        ok_ = false;
        return nullptr;
    }
    const uint8_t* at = data_ + pos_;
    pos_ += count;
    return at;
}

uint8_t ModelByteReader::U8() {
    const uint8_t* p = Bytes(1);
    return p ? p[0] : 0;
}

uint16_t ModelByteReader::U16() {
    const uint8_t* p = Bytes(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t ModelByteReader::U32() {
    const uint8_t* p = Bytes(4);
    if (!p) return 0;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t ModelByteReader::I32() {
    return static_cast<int32_t>(U32());
}

float ModelByteReader::F32() {
    const uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::array<float, 2> ModelByteReader::F32x2() {
    return {F32(), F32()};
}

std::array<float, 3> ModelByteReader::F32x3() {
    const float x = F32(), y = F32(), z = F32();
    return {x, y, z};
}

std::array<float, 4> ModelByteReader::F32x4() {
    const float x = F32(), y = F32(), z = F32(), w = F32();
    return {x, y, z, w};
}

int32_t ModelByteReader::Index(int size) {
    switch (size) {
    case 1:
        // The cast extends the sign: byte 0xFF gives -1 here but 255 in VertexIndex. A read past
        // the end gives 0, not -1, so only Ok() tells it from a real index.
        return static_cast<int8_t>(U8());
    case 2:
        return static_cast<int16_t>(U16());
    case 4:
        return I32();
    default:
        ok_ = false;
        return -1;
    }
}

int32_t ModelByteReader::VertexIndex(int size) {
    switch (size) {
    case 1:
        return U8();
    case 2:
        return U16();
    case 4:
        return I32();
    default:
        ok_ = false;
        return -1;
    }
}

size_t ModelByteReader::Count(size_t minRecordSize) {
    const int32_t count = I32();
    // Dividing avoids overflow in count times size: with 100 bytes left after the count and
    // 16-byte records, 6 pass and 7 fail. A minimum of 0 is taken as 1.
    if (!ok_ || count < 0 || static_cast<size_t>(count) > Remaining() / (minRecordSize ? minRecordSize : 1)) {
        ok_ = false;
        return 0;
    }
    return static_cast<size_t>(count);
}

} // namespace kit::core
