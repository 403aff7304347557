// Straight-alpha RGBA pixels taken from a premultiplied Cairo surface, with the edge colour bled into
// transparent pixels so bilinear filtering never pulls in a dark fringe; written as PNG with libpng.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

class StraightImage {
public:
    explicit StraightImage(cairo_surface_t* surface);

    // Gives every fully transparent pixel the colour of its nearest visible neighbours, alpha kept 0.
    void BleedIntoTransparent();
    bool WritePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* Pixel(int x, int y) const { return &rgba_[(static_cast<size_t>(y) * width_ + x) * 4]; }

private:
    bool BleedOnePass(std::vector<bool>& known);

    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

} // namespace pictures
