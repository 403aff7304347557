// Waveform drawn with Cairo, spectrogram from sox, stacked into one PNG.
#include "ReviewImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Renders the spectrogram first, by running sox on the encoded file through the shell, then paints
// caption, waveform and spectrogram from top to bottom onto one Cairo surface and saves it. The
// waveform comes from the samples in memory and the spectrogram from the Ogg file, so that file
// must be complete on disk before the call.
constexpr int kWidth = 1000;
constexpr int kWaveHeight = 180;
constexpr int kCaptionHeight = 24;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Makes one POSIX shell word, in which spaces and $ stay literal. A quote inside closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One vertical stroke per column from the lowest to the highest sample under it (both sides mixed).
void DrawWaveform(cairo_t* cairo, const StereoSound& sound, double top) {
    // With top at 24 the middle is 114 and halfHeight 86, so full scale spans 28 to 200 and leaves
    // 4 pixels free at either edge.
    const double middle = top + kWaveHeight / 2.0;
    const double halfHeight = kWaveHeight / 2.0 - 4;
    cairo_set_source_rgb(cairo, 0.04, 0.09, 0.14);
    cairo_rectangle(cairo, 0, top, kWidth, kWaveHeight);
    cairo_fill(cairo);
    // -1 dB as an amplitude, about 0.891.
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    cairo_set_source_rgb(cairo, 0.8, 0.2, 0.2);
    cairo_set_line_width(cairo, 1);
    for (double sign : {-1.0, 1.0}) {
        cairo_move_to(cairo, 0, middle - sign * ceiling * halfHeight);
        cairo_line_to(cairo, kWidth, middle - sign * ceiling * halfHeight);
    }
    cairo_stroke(cairo);
    cairo_set_source_rgb(cairo, 0.21, 0.84, 1.0);
    const size_t frames = sound.Frames();
    for (int column = 0; column < kWidth && frames > 0; ++column) {
        const size_t from = frames * static_cast<size_t>(column) / kWidth;
        // At least one frame per column: with 500 frames, columns 0 and 1 both show frame 0.
        const size_t to = std::max(from + 1, frames * static_cast<size_t>(column + 1) / kWidth);
        // Starting both at zero ties every stroke to the middle line.
        float low = 0, high = 0;
        for (size_t i = from; i < to && i < frames; ++i) {
            const float mixed = 0.5f * (sound.left[i] + sound.right[i]);
            low = std::min(low, mixed);
            high = std::max(high, mixed);
        }
        // The half pixel centres the stroke on its column; the extra 1 below keeps silence visible
        // as a thin line.
        cairo_move_to(cairo, column + 0.5, middle - high * halfHeight);
        cairo_line_to(cairo, column + 0.5, middle - low * halfHeight + 1);
    }
    cairo_stroke(cairo);
}

} // namespace

bool ReviewImage::Write(const std::string& pngPath, const std::string& oggPath, const StereoSound& sound,
                        const std::string& caption) {
    const std::string spectrogramPath = pngPath + ".spectrogram.png";
    // "remix -" mixes all channels into one, giving a single spectrogram panel.
    const std::string command = "sox " + Quoted(oggPath) + " -n remix - spectrogram -x " +
                                std::to_string(kWidth) + " -y 257 -o " + Quoted(spectrogramPath);
    if (std::system(command.c_str()) != 0) return false;
    Surface spectrogram(cairo_image_surface_create_from_png(spectrogramPath.c_str()));
    // The pixels are already in memory, so the temporary file can go before the status check,
    // whether or not loading worked.
    std::remove(spectrogramPath.c_str());
    if (cairo_surface_status(spectrogram.get()) != CAIRO_STATUS_SUCCESS) return false;

    const int spectrogramWidth = cairo_image_surface_get_width(spectrogram.get());
    const int spectrogramHeight = cairo_image_surface_get_height(spectrogram.get());
    // sox adds axes and a legend around the plot, so its image can be wider than kWidth.
    const int width = std::max(kWidth, spectrogramWidth);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width,
                                             kCaptionHeight + kWaveHeight + spectrogramHeight));
    Context cairo(cairo_create(sheet.get()));
    cairo_set_source_rgb(cairo.get(), 0, 0, 0);
    cairo_paint(cairo.get());
    cairo_set_source_rgb(cairo.get(), 0.0, 0.75, 0.5);
    cairo_select_font_face(cairo.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo.get(), 14);
    cairo_move_to(cairo.get(), 6, 17);
    cairo_show_text(cairo.get(), caption.c_str());
    DrawWaveform(cairo.get(), sound, kCaptionHeight);
    cairo_set_source_surface(cairo.get(), spectrogram.get(), 0, kCaptionHeight + kWaveHeight);
    cairo_paint(cairo.get());
    return cairo_surface_write_to_png(sheet.get(), pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
}
