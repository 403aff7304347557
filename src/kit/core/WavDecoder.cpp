// RIFF/WAVE decoding: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, one or two channels.
#include <cstring>

#include "core/Mixer.h"
#include "core/PcmConvert.h"

namespace kit::core {

namespace {

// Decodes a WAV file already in memory into the mixer's format. DecodeWavMemory walks the chunks,
// ParseFormat checks the format chunk and fills a WavFormat, and ConvertData uses that to bring
// the samples to 16 bits before ToMixFormat writes the result. The format chunk must come before
// the data chunk, and the first data chunk ends the walk, whatever follows it.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ParseFormat(const uint8_t* chunk, uint32_t size, WavFormat& format) {
    if (size < 16) return false;
    format.tag = ReadU16(chunk);
    format.channels = ReadU16(chunk + 2);
    // Clearing the top bit keeps the rate from turning negative as an int.
    format.rate = static_cast<int>(ReadU32(chunk + 4) & 0x7FFFFFFF);
    format.blockAlign = ReadU16(chunk + 12);
    format.bits = ReadU16(chunk + 14);
    // The extensible header keeps the real format tag in the first two bytes of its sub-format.
    if (format.tag == kFormatExtensible) {
        if (size < 40) return false;
        format.tag = ReadU16(chunk + 24);
    }
    const bool integer = format.tag == kFormatPcm &&
                         (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floating = format.tag == kFormatFloat && format.bits == 32;
    // The block size must match exactly, so 16-bit stereo needs 2 * 16 / 8 = 4. It is therefore
    // never zero here, and ConvertData can divide by it.
    return (integer || floating) && (format.channels == 1 || format.channels == 2) &&
           format.blockAlign == format.channels * format.bits / 8;
}

int16_t FloatToInt16(float value) {
    if (!(value > -1.0f)) return -32768; // also catches NaN
    if (value >= 1.0f) return 32767;
    // The cast truncates toward zero: 0.5 gives 16383.5, stored as 16383.
    return static_cast<int16_t>(value * 32767.0f);
}

int16_t SampleToInt16(const uint8_t* p, const WavFormat& format) {
    switch (format.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
        return static_cast<int16_t>(ReadU16(p));
    case 24:
        // Little-endian order puts the low byte first, so skipping it keeps the top 16 of the 24
        // bits.
        return static_cast<int16_t>(ReadU16(p + 1));
    default:
        if (format.tag == kFormatFloat) {
            float value;
            const uint32_t bits = ReadU32(p);
            std::memcpy(&value, &bits, sizeof value);
            return FloatToInt16(value);
        }
        return static_cast<int16_t>(ReadU16(p + 2));
    }
}

bool ConvertData(const uint8_t* data, uint32_t size, const WavFormat& format, Pcm& out) {
    const size_t bytesPerSample = static_cast<size_t>(format.bits / 8);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames, and
    // the 2 bytes left over are never read.
    const size_t frames = size / static_cast<size_t>(format.blockAlign);
    if (MixFramesFor(frames, format.rate) == 0) return false;
    std::vector<int16_t> samples(frames * static_cast<size_t>(format.channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = SampleToInt16(data + i * bytesPerSample, format);
    return ToMixFormat(samples, format.channels, format.rate, out);
}

} // namespace

bool DecodeWavMemory(const uint8_t* data, size_t size, Pcm& out) {
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    WavFormat format;
    bool haveFormat = false;
    size_t offset = 12;
    // The offset never passes size, so this unsigned subtraction cannot wrap. Fewer than 8 bytes
    // left cannot hold a chunk header.
    while (size - offset >= 8) {
        const uint8_t* header = data + offset;
        const uint32_t chunkSize = ReadU32(header + 4);
        offset += 8;
        if (chunkSize > size - offset) return false; // truncated
        const uint8_t* chunk = data + offset;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (!ParseFormat(chunk, chunkSize, format)) return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            return haveFormat && ConvertData(chunk, chunkSize, format, out);
        }
        offset += chunkSize;
        // A 5-byte chunk moves the offset by 6, but a pad byte missing at the end of the file is
        // not counted, which keeps the offset within size.
        offset += (chunkSize & 1) && offset < size ? 1 : 0; // chunks are padded to even sizes
    }
    return false;
}

} // namespace kit::core
