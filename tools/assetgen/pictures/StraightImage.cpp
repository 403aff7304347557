// Premultiplied Cairo pixels to straight RGBA, colour bleeding and PNG output.
#include "StraightImage.h"

#include <cstdio>
#include <memory>
#include <png.h>

namespace pictures {

namespace {

// Copies a Cairo surface into tightly packed straight RGBA bytes, which can then be bled and
// written as PNG. The constructor does the whole conversion and keeps no hold on the surface, so
// drawing must be finished before it runs. BleedIntoTransparent repeats BleedOnePass until nothing
// changes, and has to come before WritePng for the file to carry the bled colours.
uint8_t Unpremultiply(uint8_t channel, uint8_t alpha) {
    if (alpha == 0) return 0;
    // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives 128. A channel above
    // its alpha would pass 255, hence the cap.
    const int straight = (channel * 255 + alpha / 2) / alpha;
    return static_cast<uint8_t>(straight > 255 ? 255 : straight);
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

StraightImage::StraightImage(cairo_surface_t* surface)
    : width_(cairo_image_surface_get_width(surface)), height_(cairo_image_surface_get_height(surface)),
      rgba_(static_cast<size_t>(width_) * height_ * 4) {
    // Completes any pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height_; ++y) {
        // Rows are found by stride, which may exceed width times 4. Reading whole 32-bit words
        // puts alpha in the top byte on either byte order; the surface must hold ARGB32 pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t argb = row[x];
            const auto a = static_cast<uint8_t>(argb >> 24);
            uint8_t* out = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
            out[0] = Unpremultiply(static_cast<uint8_t>(argb >> 16), a);
            out[1] = Unpremultiply(static_cast<uint8_t>(argb >> 8), a);
            out[2] = Unpremultiply(static_cast<uint8_t>(argb), a);
            out[3] = a;
        }
    }
}

void StraightImage::BleedIntoTransparent() {
    // If no pixel is visible, the first pass reaches nothing and the loop ends with the image
    // still black.
    std::vector<bool> known(static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = rgba_[i * 4 + 3] > 0;
    // Grow the visible colours outwards one ring per pass until every pixel carries a colour.
    while (BleedOnePass(known)) {
    }
}

// Returns whether the pass coloured anything, which is what ends the caller's loop.
bool StraightImage::BleedOnePass(std::vector<bool>& known) {
    std::vector<size_t> reached;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t index = static_cast<size_t>(y) * width_ + x;
            if (known[index]) continue;
            int sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const size_t n = static_cast<size_t>(ny) * width_ + nx;
                    if (!known[n]) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba_[n * 4 + c];
                    ++count;
                }
            }
            // No coloured neighbour yet, so this pixel waits for a later pass.
            if (count == 0) continue;
            // A plain average, rounded down: 200 and 101 give 150. Alpha is left untouched.
            for (int c = 0; c < 3; ++c)
                rgba_[index * 4 + c] = static_cast<uint8_t>(sum[c] / count);
            reached.push_back(index);
        }
    }
    // Marked only after the pass, so each ring takes its colour from the ring inside it.
    for (size_t index : reached)
        known[index] = true;
    return !reached.empty();
}

bool StraightImage::WritePng(const std::string& path) const {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below jumps back here with a non-zero result, so one branch
    // frees both structs for every failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        png_write_row(png, &rgba_[static_cast<size_t>(y) * width_ * 4]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace pictures
