// Page checks and in-memory reading callbacks for libvorbisfile.
#include "core/OggMemory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace kit::core {

namespace {

// Checks Ogg data page by page and lets libvorbisfile read it straight from memory. The check
// walks from one page header to the next, using the sizes each page declares, and recomputes every
// checksum with a table-driven CRC. For decoding, the read, seek and tell callbacks share one
// OggMemoryReader, whose position stands in for a file offset.
constexpr size_t kPageHeader = 27;
constexpr size_t kChecksumOffset = 22;
constexpr uint8_t kEndOfStream = 0x04;

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting from zero.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        // The CRC is not reflected, so the byte enters at the top and bits leave from the high
        // end.
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Takes and returns the running value, so a page can be summed in separate pieces.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

bool ChecksumMatches(const uint8_t* page, size_t size) {
    // The stored checksum is little-endian, whatever the host's byte order.
    const uint32_t stored = static_cast<uint32_t>(page[22]) | static_cast<uint32_t>(page[23]) << 8 |
                            static_cast<uint32_t>(page[24]) << 16 | static_cast<uint32_t>(page[25]) << 24;
    return OggPageChecksum(page, size) == stored;
}

size_t ReadMemory(void* destination, size_t size, size_t count, void* source) {
    auto* reader = static_cast<OggMemoryReader*>(source);
    if (size == 0) return 0;
    // Like fread, it hands out whole items only: with 10 bytes left, a request for 5 items of 4
    // bytes gives 2 and moves the position by 8.
    const size_t items = std::min(count, (reader->size - reader->position) / size);
    std::memcpy(destination, reader->data + reader->position, items * size);
    reader->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<OggMemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader->position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(reader->size);
    const ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, since vorbisfile seeks to the end to learn the
    // length.
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<OggMemoryReader*>(source)->position);
}

} // namespace

uint32_t OggPageChecksum(const uint8_t* page, size_t size) {
    static constexpr uint8_t kZeros[4] = {};
    // The sum runs over the bytes before the checksum field, then four zeros in its place, then
    // the rest. `size` must therefore be at least 26, which the header test in IsWholeOggStream
    // ensures.
    uint32_t crc = UpdateCrc(0, page, kChecksumOffset);
    crc = UpdateCrc(crc, kZeros, 4);
    return UpdateCrc(crc, page + kChecksumOffset + 4, size - kChecksumOffset - 4);
}

// Vorbisfile quietly plays a cut-off stream and skips a damaged page, so we check every page first.
bool IsWholeOggStream(const uint8_t* data, size_t size) {
    if (data == nullptr) return false;
    size_t offset = 0;
    uint8_t lastFlags = 0;
    while (offset < size) {
        // The length test comes first, so that the compare and the header reads below stay inside
        // the data.
        if (size - offset < kPageHeader || std::memcmp(data + offset, "OggS", 4) != 0) return false;
        const size_t segments = data[offset + 26];
        if (size - offset - kPageHeader < segments) return false;
        // The segment table has one length byte per segment. Two segments of 255 and 10 make a
        // body of 265 and a page of 27 + 2 + 265 = 294 bytes.
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[offset + kPageHeader + i];
        const size_t page = kPageHeader + segments + body;
        if (page > size - offset || !ChecksumMatches(data + offset, page)) return false;
        lastFlags = data[offset + 5];
        offset += page;
    }
    // Empty data never enters the loop and is refused by the offset test.
    return offset > 0 && (lastFlags & kEndOfStream) != 0;
}

bool OpenOggMemory(OggMemoryReader& reader, OggVorbis_File& file) {
    // The null entry is the close callback: ov_clear then leaves the reader and its bytes to the
    // caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    return ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) == 0;
}

} // namespace kit::core
