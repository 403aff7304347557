// One voice's decoder for an Ogg sound: it decodes the sound's shared bytes a little at a time and
// hands out frames in the mixer's format, seeking when asked for a position it is not at.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Mixer.h"
#include "core/OggMemory.h"

namespace kit::core {

class OggStream {
public:
    static constexpr int kMaxReadFrames = 256;

    // `bytes` passed ReadOggFormat, which gave `format`; both must outlive the stream. All the
    // stream's buffers are made here, so reading allocates nothing of ours.
    OggStream(const std::vector<uint8_t>& bytes, const OggFormat& format);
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

    OggMemoryReader reader_;
    OggFormat format_;
    OggVorbis_File file_{};
    bool open_ = false;
    bool silent_ = false;     // the decoder has nothing more to give until the next seek
    size_t nextMixFrame_ = 0; // where a Read goes on without seeking
    size_t sourceStart_ = 0;  // the source frame in source_[0]
    size_t sourceCount_ = 0;
    std::array<int16_t, 2 * kSourceCapacity> source_{}; // interleaved at the source's channel count
    std::array<int16_t, 2 * kMaxReadFrames> out_{};
};

} // namespace kit::core
