// One voice's decoder for an Ogg sound: it reads and decodes the sound's file a little at a time
// and hands out frames in the mixer's format, seeking when asked for a position it is not at.
#pragma once

#include <vorbis/vorbisfile.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Mixer.h"

namespace kit::core {

class OggStream {
public:
    static constexpr int kMaxReadFrames = 256;

    // The file at `path` passed ReadOggFormat, which gave `format`. All the stream's buffers are
    // made here, so reading allocates nothing of ours. A file that can't be opened is silence.
    OggStream(const std::string& path, const OggFormat& format);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Makes the next Read from `mixFrame` continue without a seek; the mixer calls this when a voice
    // starts, off the audio thread.
    void MoveTo(size_t mixFrame);
    // `frames` (at most kMaxReadFrames) stereo frames at kMixRate from `mixFrame` on. What does not
    // decode, past a damaged packet or the end of the data, is silence.
    const int16_t* Read(size_t mixFrame, int frames);

private:
    // Room for the source frames decoded ahead of the mix; each decode call fills what is free.
    static constexpr size_t kSourceCapacity = 4096;

    void HoldSourceFrames(size_t first, size_t last);
    void DropBefore(size_t frame);
    void DecodeMore();
    int16_t SourceSample(size_t frame, int channel) const;

    static constexpr size_t kFileBuffer = 16384;

    std::FILE* file_ = nullptr;
    std::array<char, kFileBuffer> fileBuffer_{};
    OggFormat format_;
    OggVorbis_File vorbis_{};
    bool open_ = false;
    bool silent_ = false;     // the decoder has nothing more to give until the next seek
    size_t nextMixFrame_ = 0; // where a Read goes on without seeking
    size_t sourceStart_ = 0;  // the source frame in source_[0]
    size_t sourceCount_ = 0;
    std::array<int16_t, 2 * kSourceCapacity> source_{}; // interleaved at the source's channel count
    std::array<int16_t, 2 * kMaxReadFrames> out_{};
};

} // namespace kit::core
