// PNG through libpng: decoding from memory into RGBA8 (any colour type, depth or interlace) and
// writing RGBA8 pictures for screenshots and tests.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "core/ImageTable.h"

namespace kit::core {
namespace {

constexpr png_uint_32 kMaxSide = 16384;
// Deflate never packs more than about 1032 bytes into one, so a claim of more raw pixel data
// than that is a lie we can refuse before allocating.
constexpr uint64_t kMaxInflateRatio = 1032;

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

void OnPngError(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void RequestRgba8(png_structp png, png_infop info, int colorType, int bitDepth) {
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// An alpha channel that is full everywhere changes nothing: such a picture is drawn without blending.
bool Opaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

// Holds no objects with destructors of its own: libpng's errors jump back to its setjmp.
bool ReadPng(png_structp png, png_infop info, PngSource& source, Texture& out, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    const uint64_t rawBytes = static_cast<uint64_t>(height) * (png_get_rowbytes(png, info) + 1);
    if (rawBytes > static_cast<uint64_t>(source.size) * kMaxInflateRatio) return false;
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    RequestRgba8(png, info, colorType, bitDepth);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    out.w = static_cast<int>(width);
    out.h = static_cast<int>(height);
    out.hasAlpha = hasAlpha && !Opaque(out.rgba);
    return true;
}

} // namespace

bool DecodePngMemory(const uint8_t* data, size_t size, Texture& out) {
    out = Texture{};
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    PngSource source{data, size, 0};
    std::vector<png_bytep> rows;
    const bool ok = info && ReadPng(png, info, source, out, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) out = Texture{};
    return ok;
}

bool WritePngFile(const std::string& path, const Texture& image) {
    if (image.w <= 0 || image.h <= 0 || image.w > static_cast<int>(kMaxSide) ||
        image.h > static_cast<int>(kMaxSide) ||
        image.rgba.size() != static_cast<size_t>(image.w) * image.h * 4)
        return false;
    png_image writer;
    std::memset(&writer, 0, sizeof writer);
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.w);
    writer.height = static_cast<png_uint_32>(image.h);
    writer.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&writer, path.c_str(), 0, image.rgba.data(), 0, nullptr);
    png_image_free(&writer);
    return ok != 0;
}

} // namespace kit::core
