// CPU-side pixel stores shared by both backends: loaded images, off-screen images, model textures
// and glyph atlases all live here; the gl backend uploads a texture again whenever its version changes.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::core {

struct Texture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // w * h * 4 bytes, R G B A, straight (not premultiplied) alpha
    uint64_t version = 1;      // bumped by whoever changes the pixels
    bool renderTarget = false; // an off-screen image: the gl backend renders into it
    bool hasAlpha = true;
};

class TextureStore {
public:
    int Add(Texture texture); // id >= 0
    Texture* Get(int id);     // nullptr for an unknown id
    void Remove(int id);
    void Clear();

private:
    std::vector<Texture> textures_;
    std::vector<bool> used_;
    std::vector<int> free_;
};

TextureStore& Textures();

} // namespace kit::core
