// Image decoding by content: PNG (through PngCodec), uncompressed 24/32-bit BMP and 24/32-bit TGA
// (plain or run-length), the formats model textures come in. Every count is checked against
// the bytes at hand before anything is allocated.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/ImageTable.h"

namespace kit::core {
namespace {

// Turns image bytes or files into RGBA textures with the top row first. DecodeImageMemory chooses
// a decoder from the first bytes; TGA has no signature there, so it takes whatever is neither PNG
// nor BMP. The BMP and TGA decoders check the header and the data length, then allocate and
// convert each pixel through StoreBgr. The file functions read the whole file into memory first.
// LoadFixedPicture can then drop the pixels and keep the path for decoding on demand.
constexpr int kMaxSide = 16384;
constexpr long kMaxFileBytes = 256L << 20;

uint32_t ReadLe16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}
// The top byte is widened to unsigned before the shift, since 128 or more shifted by 24 would
// overflow an int.
uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Takes 64 bits so callers can test a header's value before narrowing it. Two sides at the limit
// need 1 GiB of RGBA.
bool SideOk(int64_t side) {
    return side > 0 && side <= kMaxSide;
}

void Allocate(Texture& out, int w, int h) {
    out.w = w;
    out.h = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
}

// Images whose alpha channel is all zero carry no alpha at all (common in 32-bit BMP and TGA).
void OpaqueIfAlphaUnused(Texture& out) {
    // One non-zero alpha is enough to keep the channel as it is; otherwise the picture would be
    // wholly transparent.
    for (size_t i = 3; i < out.rgba.size(); i += 4) {
        if (out.rgba[i] != 0) return;
    }
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    out.hasAlpha = false;
}

void StoreBgr(const uint8_t* bgr, int bytesPerPixel, uint8_t* rgba) {
    rgba[0] = bgr[2];
    rgba[1] = bgr[1];
    rgba[2] = bgr[0];
    rgba[3] = bytesPerPixel == 4 ? bgr[3] : 255;
}

bool DecodeBmp(const uint8_t* data, size_t size, Texture& out) {
    // 54 bytes cover the 14-byte file header and the smallest accepted info header, so the fixed
    // offsets read below lie inside the data.
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = ReadLe32(data + 10);
    const uint32_t headerSize = ReadLe32(data + 14);
    if (headerSize < 40 || headerSize > size - 14) return false;
    const int64_t width = static_cast<int32_t>(ReadLe32(data + 18));
    const int64_t signedHeight = static_cast<int32_t>(ReadLe32(data + 22));
    const uint32_t bitsPerPixel = ReadLe16(data + 28);
    const uint32_t compression = ReadLe32(data + 30);
    const bool topDown = signedHeight < 0;
    // A negative height marks rows stored top first. The 64-bit type lets even the lowest 32-bit
    // value be negated; SideOk then refuses it.
    const int64_t height = topDown ? -signedHeight : signedHeight;
    if (!SideOk(width) || !SideOk(height) || compression != 0) return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    const int bytesPerPixel = static_cast<int>(bitsPerPixel / 8);
    // Rows are padded to four bytes: 5 pixels at 24 bits use 15 bytes and take 16.
    const uint64_t stride = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap.
    if (pixelOffset > size || stride * height > size - pixelOffset) return false;
    Allocate(out, static_cast<int>(width), static_cast<int>(height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* source = data + pixelOffset + stride * row;
        const int64_t y = topDown ? row : height - 1 - row;
        uint8_t* target = out.rgba.data() + static_cast<size_t>(y * width * 4);
        for (int64_t x = 0; x < width; ++x)
            StoreBgr(source + x * bytesPerPixel, bytesPerPixel, target + x * 4);
    }
    out.hasAlpha = bytesPerPixel == 4;
    if (out.hasAlpha) OpaqueIfAlphaUnused(out);
    return true;
}

struct TgaHeader {
    int width = 0, height = 0, bytesPerPixel = 0;
    bool rle = false, topDown = false, rightToLeft = false;
    size_t pixelOffset = 0;
};

bool ReadTgaHeader(const uint8_t* data, size_t size, TgaHeader& header) {
    if (size < 18 || data[1] != 0) return false; // no colour-mapped images
    const int imageType = data[2];
    if (imageType != 2 && imageType != 10) return false;
    const int bits = data[16];
    if (bits != 24 && bits != 32) return false;
    header.width = static_cast<int>(ReadLe16(data + 12));
    header.height = static_cast<int>(ReadLe16(data + 14));
    if (!SideOk(header.width) || !SideOk(header.height)) return false;
    header.bytesPerPixel = bits / 8;
    header.rle = imageType == 10;
    header.topDown = (data[17] & 0x20) != 0;
    header.rightToLeft = (data[17] & 0x10) != 0;
    // The first byte gives the length of an id field that lies between the header and the pixels.
    header.pixelOffset = 18 + static_cast<size_t>(data[0]);
    // UnpackTgaPixels subtracts this offset from the size and relies on it being no larger.
    return header.pixelOffset <= size;
}

// Unpacks `count` pixels in file order into `pixels` (bytesPerPixel each); false when the data runs out.
bool UnpackTgaPixels(const uint8_t* data, size_t size, const TgaHeader& header,
                     std::vector<uint8_t>& pixels) {
    const size_t bpp = static_cast<size_t>(header.bytesPerPixel);
    const size_t count = static_cast<size_t>(header.width) * header.height;
    const size_t available = size - header.pixelOffset;
    if (!header.rle) {
        if (count * bpp > available) return false;
        pixels.assign(data + header.pixelOffset, data + header.pixelOffset + count * bpp);
        return true;
    }
    // A run packet of 1 + bpp bytes gives at most 128 pixels.
    if (count > available / (1 + bpp) * 128 + 128) return false;
    // The bound above caps this allocation: 100 available bytes at 24 bits allow at most 100 / 4 *
    // 128 + 128 = 3328 pixels.
    pixels.resize(count * bpp);
    size_t at = header.pixelOffset, done = 0;
    while (done < count) {
        if (at >= size) return false;
        // The low seven bits hold the count less one and the top bit marks a repeat: 0x85 is one
        // pixel repeated six times.
        const uint8_t packet = data[at++];
        // The last packet may hold more pixels than the image has left, so it is cut to fit.
        const size_t run = std::min<size_t>((packet & 0x7f) + 1, count - done);
        const bool repeated = (packet & 0x80) != 0;
        const size_t bytesNeeded = repeated ? bpp : run * bpp;
        if (bytesNeeded > size - at) return false;
        for (size_t i = 0; i < run; ++i) {
            std::memcpy(&pixels[(done + i) * bpp], data + at + (repeated ? 0 : i * bpp), bpp);
        }
        // Steps over the whole packet even when it was cut. That can carry `at` past the end, but
        // a cut packet also completes the count, so the loop stops before using it.
        at += repeated ? bpp : ((packet & 0x7f) + 1) * bpp;
        done += run;
    }
    return true;
}

bool DecodeTga(const uint8_t* data, size_t size, Texture& out) {
    TgaHeader header;
    if (!ReadTgaHeader(data, size, header)) return false;
    std::vector<uint8_t> pixels;
    if (!UnpackTgaPixels(data, size, header, pixels)) return false;
    Allocate(out, header.width, header.height);
    const size_t bpp = static_cast<size_t>(header.bytesPerPixel);
    for (int row = 0; row < header.height; ++row) {
        // The pixels are still in file order, so both directions are resolved here: in a
        // right-to-left row 4 wide, column 0 goes to x = 3.
        const int y = header.topDown ? row : header.height - 1 - row;
        for (int col = 0; col < header.width; ++col) {
            const int x = header.rightToLeft ? header.width - 1 - col : col;
            const uint8_t* source = &pixels[(static_cast<size_t>(row) * header.width + col) * bpp];
            StoreBgr(source, header.bytesPerPixel,
                     &out.rgba[(static_cast<size_t>(y) * header.width + x) * 4]);
        }
    }
    out.hasAlpha = bpp == 4;
    if (out.hasAlpha) OpaqueIfAlphaUnused(out);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    // This refuses empty files and also ftell's -1 on failure.
    if (size <= 0 || size > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

} // namespace

bool DecodeImageMemory(const uint8_t* data, size_t size, Texture& out) {
    out = Texture{};
    if (!data || size < 2) return false;
    bool ok = false;
    // Once the first bytes have chosen a decoder, its failure is final; no other format is tried.
    if (size >= 8 && data[0] == 0x89 && data[1] == 'P')
        ok = DecodePngMemory(data, size, out);
    else if (data[0] == 'B' && data[1] == 'M')
        ok = DecodeBmp(data, size, out);
    else
        ok = DecodeTga(data, size, out);
    // Drops anything a failing decoder left behind, so the caller sees an empty texture.
    if (!ok) out = Texture{};
    return ok;
}

bool DecodePngFile(const std::string& path, Texture& out) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        out = Texture{};
        return false;
    }
    return DecodePngMemory(bytes.data(), bytes.size(), out);
}

bool DecodeImageFile(const std::string& path, Texture& out) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        out = Texture{};
        return false;
    }
    return DecodeImageMemory(bytes.data(), bytes.size(), out);
}

bool LoadFixedPicture(const std::string& path, bool anyFormat, Texture& out,
                      const std::function<void(const Texture&)>& seeDecoded) {
    std::vector<uint8_t> bytes;
    const bool decoded =
        ReadWholeFile(path, bytes) && (anyFormat ? DecodeImageMemory(bytes.data(), bytes.size(), out)
                                                 : DecodePngMemory(bytes.data(), bytes.size(), out));
    if (!decoded) {
        out = Texture{};
        return false;
    }
    out.fixedPixels = true;
    // The callback runs before the pixels may be released below, so it must take what it needs
    // from them now.
    if (seeDecoded) seeDecoded(out);
    if (Textures().DecodeOnDemand()) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. The texture's size and alpha flag remain.
        std::vector<uint8_t>().swap(out.rgba);
        out.file = path;
    }
    return true;
}

} // namespace kit::core
