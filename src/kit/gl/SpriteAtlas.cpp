// Packing small pictures into the shared sprite texture.
#include "gl/SpriteAtlas.h"

#include <algorithm>
#include <vector>

namespace kit::gl {

// Copies small RGBA pictures into one square texture, packed in rows. Place checks the size, asks
// FindRoom for a cell two texels wider and taller than the picture, builds that cell with its
// border in memory and uploads it. The texture is created by the first placement that finds room,
// and room once handed out is not taken back. Place needs a current GL context, and so does the
// destructor once the texture exists.
SpriteAtlas::~SpriteAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool SpriteAtlas::FindRoom(int w, int h, int& x, int& y) {
    // With shelfX_ at 200, a cell 66 wide would end at 266, past 256, so a new shelf starts below
    // the tallest cell of this one.
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfX_ + w > kSize || shelfY_ + h > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

bool SpriteAtlas::Place(int w, int h, const uint8_t* rgba, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide) return false;
    const int bordered = w + 2, borderedH = h + 2;
    int left = 0, top = 0;
    if (!FindRoom(bordered, borderedH, left, top)) return false;
    // The picture with its edge texels repeated once all round.
    std::vector<uint8_t> cell(static_cast<size_t>(bordered) * static_cast<size_t>(borderedH) * 4);
    for (int row = 0; row < borderedH; ++row) {
        // For h = 4, cell rows 0 to 5 read source rows 0, 0, 1, 2, 3, 3.
        const int sourceRow = std::clamp(row - 1, 0, h - 1);
        for (int column = 0; column < bordered; ++column) {
            const int sourceColumn = std::clamp(column - 1, 0, w - 1);
            const uint8_t* from = rgba + (static_cast<size_t>(sourceRow) * w + sourceColumn) * 4;
            std::copy(from, from + 4,
                      cell.begin() + (static_cast<std::ptrdiff_t>(row) * bordered + column) * 4);
        }
    }
    if (texture_ == 0) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, bordered, borderedH, GL_RGBA, GL_UNSIGNED_BYTE, cell.data());
    // The caller gets the picture's own corner, one texel inside the border.
    x = left + 1;
    y = top + 1;
    return true;
}

} // namespace kit::gl
