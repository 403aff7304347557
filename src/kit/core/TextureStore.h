// CPU-side pixel stores shared by both backends: loaded images, off-screen images, model textures
// and glyph atlases all live here; the gl backend uploads a texture again whenever its version changes.
// Pictures that never change once loaded are marked fixed. On the gl backend only their file's
// path stays: the file is decoded again whenever the picture goes up to the GPU, which then keeps
// the only copy. The headless backend keeps every decoded pixel for tests to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::core {

struct Texture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // w * h * 4 bytes, R G B A, straight (not premultiplied) alpha
    uint64_t version = 1;      // bumped by whoever changes the pixels
    bool renderTarget = false; // an off-screen image: the gl backend renders into it
    bool hasAlpha = true;
    bool fixedPixels = false; // never changed after loading; rgba may be emptied once uploaded
    bool image = false;       // a loaded image's picture, which the gl backend may draw as a sprite
    std::string file;         // a fixed picture's file, decoded again instead of keeping rgba
};

class TextureStore {
public:
    int Add(Texture texture);                                         // id >= 0
    Texture* Get(int id);                                             // nullptr for an unknown id
    int IdsEnd() const { return static_cast<int>(textures_.size()); } // every id in use is below
    void Remove(int id);
    void Clear();
    // The ids removed since the last call, for a renderer to let their copies go: an id may be
    // drawn again only long after, or never (a world made to watch a replay goes with its pictures).
    std::vector<int> TakeRemoved();
    // Whether loaders keep only a fixed picture's file (the gl backend) or its pixels (headless).
    void SetDecodeOnDemand(bool on) { decodeOnDemand_ = on; }
    bool DecodeOnDemand() const { return decodeOnDemand_; }

private:
    std::vector<Texture> textures_;
    std::vector<bool> used_;
    std::vector<int> free_;
    std::vector<int> removed_;
    bool decodeOnDemand_ = false;
};

TextureStore& Textures();

} // namespace kit::core
