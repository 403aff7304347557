// WAV and OGG decoding to the mixer's format, the OGG format read that loading does instead of a
// decode, and the refusal of truncated or corrupt files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/Mixer.h"
#include "core/OggMemory.h"

namespace {

using kit::core::DecodeOggMemory;
using kit::core::DecodeWavMemory;
using kit::core::OggFormat;
using kit::core::Pcm;
using kit::core::ReadOggFormat;

// Builds WAV files in memory from a layout and one repeated sample, loads small WAV and OGG seed
// files from disk, and feeds both, whole or damaged, to the decoders. Good input must come out as
// 44100 Hz stereo int16, and bad input must return false. The OGG format read runs on the same
// bytes as the full decode, so the two are held to the same verdict and the same length. Damage
// inside an OGG page needs the page checksums rewritten before decoding, or the page check would
// refuse the file first.
struct WavLayout {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
};

// A WAV file holding `frames` frames of the given format; every sample's bytes are `sampleBytes`.
std::vector<uint8_t> MakeWav(const WavLayout& layout, uint32_t frames,
                             const std::vector<uint8_t>& sampleBytes) {
    // Bytes per frame over both channels: 16-bit stereo gives 2 * 16 / 8 = 4, 24-bit mono gives 3.
    const uint16_t blockAlign = static_cast<uint16_t>(layout.channels * layout.bits / 8);
    const uint32_t dataBytes = frames * blockAlign;
    // The headers take exactly 56 bytes, so the first sample lies at offset 56.
    // CorruptWavHeadersAreRefused relies on these fixed offsets; adding or moving a chunk here
    // means changing its table too.
    std::vector<uint8_t> bytes(56 + dataBytes);
    size_t at = 0;
    // Appends the low `size` bytes of v, least significant first, as RIFF wants: put(44100, 4)
    // writes 44 AC 00 00.
    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        std::memcpy(&bytes[at], t, 4);
        at += 4;
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and length: 56 + dataBytes - 8.
    put(48 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(layout.formatTag, 2);
    put(layout.channels, 2);
    put(layout.rate, 4);
    put(layout.rate * blockAlign, 4);
    put(blockAlign, 2);
    put(layout.bits, 2);
    tag("LIST"); // an unknown chunk before the data is skipped
    put(4, 4);
    tag("INFO");
    tag("data");
    put(dataBytes, 4);
    // One copy per channel per frame. sampleBytes must be bits / 8 long, or the copies would not
    // fill the data chunk exactly.
    for (uint32_t i = 0; i < frames * layout.channels; ++i) {
        std::memcpy(&bytes[at], sampleBytes.data(), sampleBytes.size());
        at += sampleBytes.size();
    }
    return bytes;
}

// A file that can't be opened gives an empty vector rather than an error, which is why some
// callers assert that the result isn't empty.
std::vector<uint8_t> ReadSeed(const char* name) {
    const auto path = std::filesystem::path(ZENTROVA_SOUND_SEEDS_DIR) / name;
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// `expected` is the int16 that both output channels must hold once a sample of `sampleBytes` is
// converted.
struct FormatCase {
    const char* name;
    WavLayout layout;
    std::vector<uint8_t> sampleBytes;
    int16_t expected;
};

TEST(SoundDecoder, WavSampleFormatsBecomeStereoInt16) {
    // Wider integers keep their top 16 bits: the 24-bit bytes FF 00 C0 are 0xC000FF, so 0xC000,
    // which is -0x4000. 8-bit samples are centred on 128: 0xC0 is 192, and (192 - 128) * 256 =
    // 16384. Floats scale by 32767 and drop the fraction, 0.5 giving 16383, and 2.0 is clamped to
    // 32767 instead of wrapping.
    const FormatCase cases[] = {
        {"8-bit unsigned", {1, 1, 44100, 8}, {0xC0}, 64 * 256},
        {"16-bit", {1, 2, 44100, 16}, {0x34, 0x12}, 0x1234},
        {"24-bit", {1, 1, 44100, 24}, {0xFF, 0x00, 0xC0}, -0x4000},
        {"32-bit integer", {1, 2, 44100, 32}, {0, 0, 0x00, 0x40}, 0x4000},
        {"32-bit float", {3, 1, 44100, 32}, {0, 0, 0, 0x3F}, 16383}, // 0.5
        {"float beyond full scale", {3, 1, 44100, 32}, {0, 0, 0, 0x40}, 32767},
    };
    for (const FormatCase& c : cases) {
        const std::vector<uint8_t> wav = MakeWav(c.layout, 10, c.sampleBytes);
        Pcm pcm;
        ASSERT_TRUE(DecodeWavMemory(wav.data(), wav.size(), pcm)) << c.name;
        EXPECT_EQ(pcm.rate, 44100) << c.name;
        EXPECT_EQ(pcm.channels, 2) << c.name;
        // Ten frames give 20 samples for mono sources as well, since mono is copied to both
        // channels. Checking the first and last sample covers both ends and both channels.
        ASSERT_EQ(pcm.samples.size(), 20u) << c.name;
        EXPECT_EQ(pcm.samples[0], c.expected) << c.name;
        EXPECT_EQ(pcm.samples[19], c.expected) << c.name;
    }
}

TEST(SoundDecoder, OtherRatesAreResampledLinearly) {
    // 22050 Hz mono 0, 1000, 2000 ... doubles in length with midpoints between the originals.
    std::vector<uint8_t> wav = MakeWav({1, 1, 22050, 16}, 4, {0, 0});
    // Overwrites the four silent samples, which are the last 8 bytes of the file, with a ramp. For
    // i = 3 the value 3000 is 0x0BB8, stored as B8 0B.
    for (int i = 0; i < 4; ++i) {
        const auto value = static_cast<uint16_t>(i * 1000);
        wav[wav.size() - 8 + 2 * static_cast<size_t>(i)] = static_cast<uint8_t>(value);
        wav[wav.size() - 8 + 2 * static_cast<size_t>(i) + 1] = static_cast<uint8_t>(value >> 8);
    }
    Pcm pcm;
    ASSERT_TRUE(DecodeWavMemory(wav.data(), wav.size(), pcm));
    // Output frame n reads source position n / 2, so frame 5 lies halfway between 2000 and 3000.
    // Frame 7 would lie past the last sample, with nothing to blend towards, and so repeats 3000.
    const std::vector<int16_t> left = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000};
    ASSERT_EQ(pcm.samples.size(), left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(pcm.samples[2 * i], left[i]) << i;
        EXPECT_EQ(pcm.samples[2 * i + 1], left[i]) << i;
    }
}

TEST(SoundDecoder, EveryTruncationOfAWavIsRefused) {
    const std::vector<uint8_t> wav = MakeWav({1, 2, 44100, 16}, 50, {1, 2});
    Pcm pcm;
    ASSERT_TRUE(DecodeWavMemory(wav.data(), wav.size(), pcm));
    // The whole file is 56 + 50 * 4 = 256 bytes, so lengths 0 to 255 are tried. Cuts within the
    // samples count too: a data chunk that promises more than is there is refused, not shortened.
    for (size_t size = 0; size < wav.size(); ++size)
        EXPECT_FALSE(DecodeWavMemory(wav.data(), size, pcm)) << size;
}

// `bytes` replace those at `offset` in a good file; the file's length stays the same.
struct CorruptCase {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
};

TEST(SoundDecoder, CorruptWavHeadersAreRefused) {
    // Offsets follow MakeWav: the fmt fields start at 20, the LIST size is at 40 and the data size
    // at 52. The huge sizes are 0xFFFFFFF0 because adding them in 32 bits wraps: 44 + 0xFFFFFFF0
    // becomes 28, back inside the file, so a bounds check must not overflow. The block size of 3
    // disagrees with 2 channels * 16 bits / 8 = 4.
    const CorruptCase cases[] = {
        {"not RIFF", 0, {'R', 'I', 'F', 'X'}},
        {"not WAVE", 8, {'A', 'V', 'I', ' '}},
        {"compressed format", 20, {2, 0}},
        {"no channels", 22, {0, 0}},
        {"six channels", 22, {6, 0}},
        {"zero rate", 24, {0, 0, 0, 0}},
        {"absurd rate", 24, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"block size mismatch", 32, {3, 0}},
        {"12-bit samples", 34, {12, 0}},
        {"fmt chunk too small", 16, {8, 0, 0, 0}},
        {"huge unknown chunk", 40, {0xF0, 0xFF, 0xFF, 0xFF}},
        {"huge data chunk", 52, {0xF0, 0xFF, 0xFF, 0xFF}},
        {"empty data", 52, {0, 0, 0, 0}},
    };
    const std::vector<uint8_t> good = MakeWav({1, 2, 44100, 16}, 50, {1, 2});
    for (const CorruptCase& c : cases) {
        // A fresh copy for each case, so that one corruption can't hide behind an earlier one.
        std::vector<uint8_t> wav = good;
        std::copy(c.bytes.begin(), c.bytes.end(), wav.begin() + static_cast<std::ptrdiff_t>(c.offset));
        Pcm pcm;
        EXPECT_FALSE(DecodeWavMemory(wav.data(), wav.size(), pcm)) << c.name;
    }
}

TEST(SoundDecoder, TinyFilesDecode) {
    for (const char* name : {"tiny.wav", "tiny.ogg"}) {
        const std::vector<uint8_t> bytes = ReadSeed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        Pcm pcm;
        const bool ogg = std::string(name).ends_with(".ogg");
        ASSERT_TRUE(ogg ? DecodeOggMemory(bytes.data(), bytes.size(), pcm)
                        : DecodeWavMemory(bytes.data(), bytes.size(), pcm))
            << name;
        // Both hold a 440 Hz tone at 8 kHz: 0.1 s of OGG, 0.02 s of WAV.
        const size_t frames = ogg ? 4410 : 882;
        // The seeds are resampled from 8 kHz to 44100 Hz: 0.1 s is 4410 frames and 0.02 s is 882.
        // The margin of 8 frames allows for rounding at the ends.
        EXPECT_NEAR(static_cast<double>(pcm.samples.size()) / 2, frames, 8) << name;
        int16_t peak = 0;
        for (int16_t s : pcm.samples)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        // The right length alone would also fit silence; a peak above 1000 shows that the tone
        // came through.
        EXPECT_GT(peak, 1000) << name;
    }
}

// Loading reads only the format, so it must refuse a damaged file just as the whole decode does.
TEST(SoundDecoder, TruncatedOrCorruptOggIsRefused) {
    const std::vector<uint8_t> ogg = ReadSeed("tiny.ogg");
    ASSERT_FALSE(ogg.empty());
    Pcm pcm;
    OggFormat format;
    // ASSERT rather than EXPECT: one accepted prefix ends the test instead of flooding the log.
    for (size_t size = 0; size < ogg.size(); ++size) {
        ASSERT_FALSE(DecodeOggMemory(ogg.data(), size, pcm)) << size;
        ASSERT_FALSE(ReadOggFormat(ogg.data(), size, format)) << size;
    }
    // The longer file has audio pages in the middle, which opening a decoder never looks at.
    for (const char* name : {"tiny.ogg", "sweep.ogg"}) {
        const std::vector<uint8_t> good = ReadSeed(name);
        // Damages one byte in 97, to keep the number of full decodes down. The XOR with a nonzero
        // value is certain to change the byte, and an Ogg page's checksum covers its header and
        // its body, so a hit anywhere in a page must be noticed.
        for (size_t offset = 0; offset < good.size(); offset += 97) {
            std::vector<uint8_t> corrupt = good;
            corrupt[offset] ^= 0x5A;
            EXPECT_FALSE(DecodeOggMemory(corrupt.data(), corrupt.size(), pcm)) << name << " byte " << offset;
            EXPECT_FALSE(ReadOggFormat(corrupt.data(), corrupt.size(), format)) << name << " byte " << offset;
        }
    }
}

// Rewrites every page's checksum, so that a change inside a page gets past the page check.
void FixPageChecksums(std::vector<uint8_t>& ogg) {
    size_t offset = 0;
    while (offset < ogg.size()) {
        uint8_t* page = ogg.data() + offset;
        // An Ogg page has a 27-byte header whose last byte counts the segments, then one length
        // byte per segment, then the data. One segment of 30 bytes makes 27 + 1 + 30 = 58. The
        // input must be a run of whole pages, since these lengths are trusted to find the next
        // one.
        size_t size = 27 + page[26];
        for (size_t i = 0; i < page[26]; ++i)
            size += page[27 + i];
        const uint32_t checksum = kit::core::OggPageChecksum(page, size);
        // The checksum field is bytes 22 to 25, least significant first.
        for (int i = 0; i < 4; ++i)
            page[22 + i] = static_cast<uint8_t>(checksum >> (8 * i));
        offset += size;
    }
}

// Three bytes of the codebooks moved about: the file opens, but its decoder can't be set up, and a
// seek into its audio would divide by zero inside libvorbis. They are counted from the start of the
// setup header, which the length of the comments before it moves about the file.
TEST(SoundDecoder, OggWithADamagedSetupHeaderIsRefused) {
    std::vector<uint8_t> ogg = ReadSeed("sweep.ogg");
    // A Vorbis setup header starts with packet type 5 and the codec's name.
    const std::string_view setupHead("\x05vorbis", 7);
    const auto setup = std::search(ogg.begin(), ogg.end(), setupHead.begin(), setupHead.end());
    // Also catches a header that isn't found, as the distance is then 0. The rotation below
    // touches bytes 211 to 213.
    ASSERT_GT(ogg.end() - setup, 214);
    // Turns three bytes a b c into b c a. Nothing is added or removed, so the page and segment
    // lengths still hold.
    std::rotate(setup + 211, setup + 212, setup + 214);
    FixPageChecksums(ogg);
    // Shows that the refusals below come from the setup header and not from the page check.
    ASSERT_TRUE(kit::core::IsWholeOggStream(ogg.data(), ogg.size()));
    OggFormat format;
    EXPECT_FALSE(ReadOggFormat(ogg.data(), ogg.size(), format));
    Pcm pcm;
    EXPECT_FALSE(DecodeOggMemory(ogg.data(), ogg.size(), pcm));
}

// `rate`, `channels` and `sourceFrames` describe the file as stored, before any conversion for the
// mixer.
struct OggFormatCase {
    const char* name;
    int rate;
    int channels;
    size_t sourceFrames;
};

TEST(SoundDecoder, OggFormatAgreesWithTheWholeDecode) {
    for (const OggFormatCase& c :
         {OggFormatCase{"tiny.ogg", 8000, 1, 800}, OggFormatCase{"sweep.ogg", 44100, 2, 66150}}) {
        const std::vector<uint8_t> ogg = ReadSeed(c.name);
        OggFormat format;
        ASSERT_TRUE(ReadOggFormat(ogg.data(), ogg.size(), format)) << c.name;
        EXPECT_EQ(format.rate, c.rate) << c.name;
        EXPECT_EQ(format.channels, c.channels) << c.name;
        Pcm pcm;
        ASSERT_TRUE(DecodeOggMemory(ogg.data(), ogg.size(), pcm)) << c.name;
        // An exact match, with no margin: the length found without decoding must be the one that
        // decoding gives. For tiny.ogg, 800 source frames at 8000 Hz become about 4410, and the
        // decoded samples are halved because they are stereo.
        EXPECT_EQ(format.mixFrames, pcm.samples.size() / 2) << c.name;
        EXPECT_EQ(format.sourceFrames, c.sourceFrames) << c.name;
    }
}

TEST(SoundDecoder, WrongDecoderForTheContentIsRefused) {
    const std::vector<uint8_t> wav = ReadSeed("tiny.wav");
    const std::vector<uint8_t> ogg = ReadSeed("tiny.ogg");
    Pcm pcm;
    EXPECT_FALSE(DecodeOggMemory(wav.data(), wav.size(), pcm));
    EXPECT_FALSE(DecodeWavMemory(ogg.data(), ogg.size(), pcm));
    // A file that can't be opened is reported by the same false as bad content.
    EXPECT_FALSE(kit::core::DecodeSoundFile(testing::TempDir() + "/missing.ogg", pcm));
}

} // namespace
