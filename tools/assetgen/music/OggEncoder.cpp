// Vorbis analysis, packetising and paging.
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace {

// Encodes float channels into an Ogg Vorbis file. OggEncoder::Write checks the input, opens the
// file and drives a VorbisStream: Start once for the headers, Feed for successive chunks, then
// Feed with zero frames to finish. Inside Feed, samples become blocks, blocks become packets and
// packets become pages, which WritePage puts in the file. A failed page write travels back up as
// false, and destructors release the encoder and the file.
constexpr int kStreamSerial = 0x5A454E54;
constexpr size_t kChunkFrames = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The libvorbis encoder state, torn down in reverse order of set-up.
class VorbisStream {
public:
    // Sets up just the two structures that the destructor clears unconditionally, so a stream
    // whose Start failed can still be destroyed.
    VorbisStream() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisStream() {
        if (started_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The libvorbis structures point at one another and own memory; a copy would point into the
    // original and free the same memory twice.
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Call once, before Feed. The set-up calls build on each other: the analysis state needs the
    // chosen encoder settings, and the block needs the analysis state.
    bool Start(int channels, int rate, float quality, const std::string& title, std::FILE* file) {
        if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0) return false;
        vorbis_comment_add_tag(&comment_, "TITLE", title.c_str());
        vorbis_comment_add_tag(&comment_, "ARTIST", "Zentrova");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kStreamSerial);
        // Set before the headers are written, so a failed write there still releases the three
        // structures above.
        started_ = true;
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
        // A Vorbis stream has to open with these three packets in this order.
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentHeader);
        ogg_stream_packetin(&stream_, &codeHeader);
        ogg_page page;
        // Audio starts on a fresh page, as the format asks.
        while (ogg_stream_flush(&stream_, &page) != 0)
            if (!WritePage(page, file)) return false;
        return true;
    }

    // Hands `frames` frames to the encoder (none marks the end) and writes every page that is ready.
    bool Feed(const std::vector<std::span<const float>>& channels, size_t from, size_t frames,
              std::FILE* file) {
        if (frames > 0) {
            // libvorbis lends one array per channel; the samples are copied in and then committed
            // by vorbis_analysis_wrote.
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
            for (size_t c = 0; c < channels.size(); ++c)
                std::copy_n(channels[c].begin() + static_cast<std::ptrdiff_t>(from), frames, buffer[c]);
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
        // One chunk may complete several blocks or none, so each stage is drained until it has
        // nothing more to give.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    if (!WritePage(page, file)) return false;
            }
        }
        if (frames == 0) {
            ogg_page page;
            // Pageout waits for a well-filled page; flush forces out what is left at the end.
            while (ogg_stream_flush(&stream_, &page) != 0)
                if (!WritePage(page, file)) return false;
        }
        return true;
    }

private:
    // Header and body are separate buffers and must go out in this order; a short write of either
    // counts as failure.
    static bool WritePage(const ogg_page& page, std::FILE* file) {
        return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
                   static_cast<size_t>(page.header_len) &&
               std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
                   static_cast<size_t>(page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool started_ = false;
};

} // namespace

bool OggEncoder::Write(const std::string& path, const std::vector<std::span<const float>>& channels, int rate,
                       float quality, const std::string& title) {
    if (channels.empty()) return false;
    const size_t frames = channels[0].size();
    // Feed copies the same range from every channel, so a shorter one would be read past its end.
    for (const std::span<const float>& channel : channels)
        if (channel.size() != frames) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    VorbisStream stream;
    if (!stream.Start(static_cast<int>(channels.size()), rate, quality, title, file.get())) return false;
    // 10000 frames go in as 4096, 4096 and 1808. With no frames the loop is skipped and the
    // closing call still ends the stream.
    for (size_t from = 0; from < frames; from += kChunkFrames)
        if (!stream.Feed(channels, from, std::min(kChunkFrames, frames - from), file.get())) return false;
    return stream.Feed(channels, frames, 0, file.get());
}
