// Ogg Vorbis from memory through libvorbisfile: the format check that loading needs, and the whole
// decode to 16-bit samples.
#include <algorithm>
#include <cstring>

#include "core/Mixer.h"
#include "core/OggMemory.h"
#include "core/PcmConvert.h"

namespace kit::core {

namespace {

class VorbisFile {
public:
    explicit VorbisFile(OggMemoryReader& reader) : open_(OpenOggMemory(reader, file_)) {}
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

// One or two channels at a rate we can resample from.
bool PlayableFormat(const vorbis_info* info) {
    return info != nullptr && info->channels >= 1 && info->channels <= 2 &&
           MixFramesFor(1, static_cast<int>(info->rate)) != 0;
}

// Chained streams must all share the first one's format: the mixer resamples a sound one way.
bool EveryLinkMatches(OggVorbis_File* file, const vorbis_info& first) {
    for (long link = 1; link < ov_streams(file); ++link) {
        const vorbis_info* info = ov_info(file, static_cast<int>(link));
        if (info == nullptr || info->channels != first.channels || info->rate != first.rate) return false;
    }
    return true;
}

// Vorbisfile sets up the decoder only at the first read, so a damaged setup header shows only then;
// seeking past that point on such a file can bring libvorbis down.
bool FirstSamplesDecode(OggVorbis_File* file) {
    char buffer[4096];
    int link = 0;
    return ov_read(file, buffer, sizeof buffer, 0, 2, 1, &link) > 0;
}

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

bool ReadOggFormat(const uint8_t* data, size_t size, OggFormat& out) {
    if (!IsWholeOggStream(data, size)) return false;
    OggMemoryReader reader{data, size, 0};
    VorbisFile file(reader);
    if (!file.Open()) return false;
    const vorbis_info* info = ov_info(file.Get(), 0);
    if (!PlayableFormat(info) || !EveryLinkMatches(file.Get(), *info) || !FirstSamplesDecode(file.Get()))
        return false;
    const ogg_int64_t frames = ov_pcm_total(file.Get(), -1);
    if (frames <= 0) return false;
    const int rate = static_cast<int>(info->rate);
    const size_t mixFrames = MixFramesFor(static_cast<size_t>(frames), rate);
    if (mixFrames == 0) return false;
    out.rate = rate;
    out.channels = info->channels;
    out.sourceFrames = static_cast<size_t>(frames);
    out.mixFrames = mixFrames;
    return true;
}

bool DecodeOggMemory(const uint8_t* data, size_t size, Pcm& out) {
    if (!IsWholeOggStream(data, size)) return false;
    OggMemoryReader reader{data, size, 0};
    VorbisFile file(reader);
    if (!file.Open()) return false;
    const vorbis_info* info = ov_info(file.Get(), -1);
    if (!PlayableFormat(info)) return false;
    const int rate = static_cast<int>(info->rate);
    std::vector<int16_t> samples;
    return DecodeAll(file.Get(), info->channels, rate, samples) &&
           ToMixFormat(samples, info->channels, rate, out);
}

} // namespace kit::core
