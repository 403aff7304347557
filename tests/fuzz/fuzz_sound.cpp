// Feeds arbitrary bytes to the WAV and OGG decoders and to the Ogg load and play path: they must
// refuse or decode, never crash. The Ogg paths get the bytes once more with their page checksums set
// right, so that changed bytes reach the vorbis decoder instead of stopping at the page check.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Mixer.h"
#include "core/OggMemory.h"
#include "core/OggStream.h"

namespace {

void FixPageChecksums(std::vector<uint8_t>& bytes) {
    constexpr size_t kPageHeader = 27;
    size_t offset = 0;
    while (bytes.size() - offset >= kPageHeader) {
        uint8_t* page = bytes.data() + offset;
        const size_t segments = page[26];
        if (bytes.size() - offset - kPageHeader < segments) return;
        size_t size = kPageHeader + segments;
        for (size_t i = 0; i < segments; ++i)
            size += page[kPageHeader + i];
        if (size > bytes.size() - offset) return;
        const uint32_t checksum = kit::core::OggPageChecksum(page, size);
        for (int i = 0; i < 4; ++i)
            page[22 + i] = static_cast<uint8_t>(checksum >> (8 * i));
        offset += size;
    }
}

// A voice reads its sound from the file, so each input is written to one scratch file of this run.
const std::string& ScratchFile(const std::vector<uint8_t>& bytes) {
    static int fd = -1;
    static std::string path;
    if (fd < 0) {
        char name[] = "/tmp/fuzz_sound_XXXXXX";
        fd = mkstemp(name);
        if (fd < 0) std::abort();
        path = name;
        std::atexit([] { unlink(path.c_str()); });
    }
    if (ftruncate(fd, 0) != 0) std::abort();
    if (pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    return path;
}

// Plays the start, a stretch from the middle and the end, as voices would after seeks.
void PlaySome(const std::vector<uint8_t>& bytes, const kit::core::OggFormat& format) {
    kit::core::OggStream stream(ScratchFile(bytes), format);
    constexpr int kChunk = kit::core::OggStream::kMaxReadFrames;
    const size_t frames = format.mixFrames;
    for (size_t start : {size_t{0}, frames / 2, frames - std::min<size_t>(frames, 4 * kChunk)}) {
        stream.MoveTo(start);
        for (size_t at = start; at < std::min(frames, start + 8 * kChunk); at += kChunk)
            stream.Read(at, static_cast<int>(std::min<size_t>(kChunk, frames - at)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::core::Pcm pcm;
    kit::core::DecodeWavMemory(data, size, pcm);
    kit::core::DecodeOggMemory(data, size, pcm);
    std::vector<uint8_t> bytes(data, data + size);
    FixPageChecksums(bytes);
    kit::core::DecodeOggMemory(bytes.data(), bytes.size(), pcm);
    kit::core::OggFormat format;
    if (kit::core::ReadOggFormat(bytes.data(), bytes.size(), format)) PlaySome(bytes, format);
    return 0;
}
