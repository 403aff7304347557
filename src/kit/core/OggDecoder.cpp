// Ogg Vorbis decoding from memory through libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Mixer.h"
#include "core/PcmConvert.h"

namespace kit::core {

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t ReadMemory(void* destination, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (reader->size - reader->position) / size);
    std::memcpy(destination, reader->data + reader->position, items * size);
    reader->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader->position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(reader->size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

// Walks the Ogg pages: a whole stream is a run of complete pages that ends exactly at the end of the
// data, on a page flagged end-of-stream. Vorbisfile quietly plays a cut-off stream, so we check.
bool EndsOnCompleteFinalPage(const uint8_t* data, size_t size) {
    constexpr size_t kPageHeader = 27;
    constexpr uint8_t kEndOfStream = 0x04;
    size_t offset = 0;
    uint8_t lastFlags = 0;
    while (offset < size) {
        if (size - offset < kPageHeader || std::memcmp(data + offset, "OggS", 4) != 0) return false;
        const size_t segments = data[offset + 26];
        if (size - offset - kPageHeader < segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[offset + kPageHeader + i];
        const size_t page = kPageHeader + segments + body;
        if (page > size - offset) return false;
        lastFlags = data[offset + 5];
        offset += page;
    }
    return offset > 0 && (lastFlags & kEndOfStream) != 0;
}

class VorbisFile {
public:
    explicit VorbisFile(MemoryReader& reader) {
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        open_ = ov_open_callbacks(&reader, &file_, nullptr, 0, callbacks) == 0;
    }
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool Open() const { return open_; }
    OggVorbis_File* Get() { return &file_; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

// Decodes the whole stream as 16-bit samples; false on a decode error, a change of format between
// chained streams, or a stream longer than the cap.
bool DecodeAll(OggVorbis_File* file, int channels, int rate, std::vector<int16_t>& samples) {
    const size_t maxSamples =
        kMaxSoundFrames * static_cast<size_t>(channels) * static_cast<size_t>(rate) / kMixRate;
    char buffer[4096];
    for (;;) {
        int stream = 0;
        const long bytes = ov_read(file, buffer, sizeof buffer, 0, 2, 1, &stream);
        if (bytes == 0) return true;
        if (bytes < 0) return false;
        const vorbis_info* info = ov_info(file, stream);
        if (info == nullptr || info->channels != channels || info->rate != rate) return false;
        const size_t count = static_cast<size_t>(bytes) / 2;
        if (samples.size() + count > maxSamples) return false;
        const size_t start = samples.size();
        samples.resize(start + count);
        std::memcpy(samples.data() + start, buffer, count * 2);
    }
}

} // namespace

bool DecodeOggMemory(const uint8_t* data, size_t size, Pcm& out) {
    if (data == nullptr || !EndsOnCompleteFinalPage(data, size)) return false;
    MemoryReader reader{data, size, 0};
    VorbisFile file(reader);
    if (!file.Open()) return false;
    const vorbis_info* info = ov_info(file.Get(), -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2) return false;
    const int rate = static_cast<int>(info->rate);
    if (MixFramesFor(1, rate) == 0) return false;
    std::vector<int16_t> samples;
    return DecodeAll(file.Get(), info->channels, rate, samples) &&
           ToMixFormat(samples, info->channels, rate, out);
}

} // namespace kit::core
