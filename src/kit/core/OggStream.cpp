// Progressive Ogg Vorbis decoding for one voice, resampled the same way as a whole decode.
#include "core/OggStream.h"

#include <algorithm>
#include <cstring>

#include "core/PcmConvert.h"

namespace kit::core {

namespace {

size_t ReadFile(void* into, size_t size, size_t count, void* file) {
    return std::fread(into, size, count, static_cast<std::FILE*>(file));
}

int SeekFile(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
}

long TellFile(void* file) {
    return static_cast<long>(ftello(static_cast<std::FILE*>(file)));
}

} // namespace

// A track is read from its file as it plays rather than held whole: a few kilobytes at a time
// from the system's file cache, each in the audio callback.
OggStream::OggStream(const std::string& path, const OggFormat& format) : format_(format) {
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ != nullptr && std::setvbuf(file_, fileBuffer_.data(), _IOFBF, fileBuffer_.size()) == 0) {
        const ov_callbacks callbacks{ReadFile, SeekFile, nullptr, TellFile};
        open_ = ov_open_callbacks(file_, &vorbis_, nullptr, 0, callbacks) == 0;
    }
    silent_ = !open_;
}

// Vorbisfile was given no close call, so the file outlives its ov_clear.
OggStream::~OggStream() {
    if (open_) ov_clear(&vorbis_);
    if (file_ != nullptr) std::fclose(file_);
}

void OggStream::MoveTo(size_t mixFrame) {
    if (mixFrame == nextMixFrame_) return;
    nextMixFrame_ = mixFrame;
    sourceStart_ = SourcePointFor(mixFrame, format_.rate).frame;
    sourceCount_ = 0;
    silent_ = !open_ || ov_pcm_seek(&vorbis_, static_cast<ogg_int64_t>(sourceStart_)) != 0;
}

const int16_t* OggStream::Read(size_t mixFrame, int frames) {
    MoveTo(mixFrame);
    const int count = std::clamp(frames, 0, kMaxReadFrames);
    for (int i = 0; i < count; ++i) {
        const SourcePoint point = SourcePointFor(mixFrame + static_cast<size_t>(i), format_.rate);
        const size_t next = point.frame + 1 < format_.sourceFrames ? point.frame + 1 : point.frame;
        HoldSourceFrames(point.frame, next);
        for (int c = 0; c < 2; ++c) {
            out_[2 * static_cast<size_t>(i) + static_cast<size_t>(c)] =
                Interpolate(SourceSample(point.frame, c), SourceSample(next, c), point.fraction);
        }
    }
    nextMixFrame_ = mixFrame + static_cast<size_t>(count);
    return out_.data();
}

// Makes source frames first..last (at most one apart) present, decoding on as needed.
void OggStream::HoldSourceFrames(size_t first, size_t last) {
    while (last >= sourceStart_ + sourceCount_) {
        DropBefore(first);
        DecodeMore();
    }
}

void OggStream::DropBefore(size_t frame) {
    const size_t drop = std::min(frame - sourceStart_, sourceCount_);
    const auto channels = static_cast<size_t>(format_.channels);
    std::memmove(source_.data(), source_.data() + drop * channels,
                 (sourceCount_ - drop) * channels * sizeof(int16_t));
    sourceStart_ += drop;
    sourceCount_ -= drop;
}

// Appends what one decode call gives; once the decoder fails or ends, silence fills the room.
void OggStream::DecodeMore() {
    const auto channels = static_cast<size_t>(format_.channels);
    int16_t* free = source_.data() + sourceCount_ * channels;
    const size_t freeFrames = kSourceCapacity - sourceCount_;
    if (!silent_) {
        int link = 0;
        const long bytes = ov_read(&vorbis_, reinterpret_cast<char*>(free),
                                   static_cast<int>(freeFrames * channels * sizeof(int16_t)), 0, 2, 1, &link);
        if (bytes > 0) {
            sourceCount_ += static_cast<size_t>(bytes) / (channels * sizeof(int16_t));
            return;
        }
        silent_ = true;
    }
    std::fill_n(free, freeFrames * channels, int16_t{0});
    sourceCount_ = kSourceCapacity;
}

int16_t OggStream::SourceSample(size_t frame, int channel) const {
    const auto channels = static_cast<size_t>(format_.channels);
    return source_[(frame - sourceStart_) * channels + static_cast<size_t>(channel) % channels];
}

} // namespace kit::core
