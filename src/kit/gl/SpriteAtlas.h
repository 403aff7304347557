// One GL texture shared by the small pictures drawn as sprites: bullets of two kinds drawn in
// turn then go to the GPU in one batch instead of one per bullet. Each picture keeps a one-texel
// border copied from its edge, so a bilinear sample at its edge reads what it would from a
// clamped texture of its own; pictures go on shelves in the order they are first drawn.
#pragma once

#include <cstdint>

#include "gl/GlApi.h"

namespace kit::gl {

class SpriteAtlas {
public:
    static constexpr int kSize = 256;
    static constexpr int kLargestSide = 128; // a picture larger either way keeps its own texture

    SpriteAtlas() = default;
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    // Copies a w x h RGBA picture in; sets where its texel (0, 0) landed. False when it is too
    // large or no room is left, and the picture then needs a texture of its own.
    bool Place(int w, int h, const uint8_t* rgba, int& x, int& y);
    GLuint Texture() const { return texture_; }

private:
    bool FindRoom(int w, int h, int& x, int& y);

    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0; // the shelf being filled, left to right
};

} // namespace kit::gl
