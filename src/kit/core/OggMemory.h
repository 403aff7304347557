// Ogg Vorbis bytes held in memory: the page check that a file is whole, and opening a decoder on
// the bytes without copying them.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace kit::core {

// A read position in shared bytes; each decoder over the same bytes has its own.
struct OggMemoryReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// The checksum a page of `size` bytes should carry: its own four checksum bytes count as zero.
uint32_t OggPageChecksum(const uint8_t* page, size_t size);

// True when the bytes are a run of complete pages, each with a good checksum, that ends exactly at
// the end of the data on a page flagged end-of-stream.
bool IsWholeOggStream(const uint8_t* data, size_t size);

// Opens `file` on the reader's bytes; on success the reader must outlive the file's ov_clear.
bool OpenOggMemory(OggMemoryReader& reader, OggVorbis_File& file);

} // namespace kit::core
