// Image handles: each is a rectangle of a texture (grid cells share one texture).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/TextureStore.h"

namespace kit::core {

struct ImageEntry {
    int texture = -1;
    int x = 0, y = 0, w = 0, h = 0; // the cell inside the texture
    bool ownsTexture = true;        // the last handle of a grid frees the shared texture
    // The part of the cell a draw through its alpha can change: outside it every texel a sample
    // reaches is fully transparent. The whole cell until FindVisiblePart has seen the pixels.
    int visibleX = 0, visibleY = 0, visibleW = -1, visibleH = -1;
};

// Sets the entry's visible part from the picture's pixels: the texels of the cell, and of the ring
// just outside it, whose alpha is not zero, widened by one texel so bilinear samples at its edge
// still fall inside, and kept within the cell. A cell with nothing to show gets an empty part.
void FindVisiblePart(ImageEntry& entry, const Texture& pixels);

class ImageTable {
public:
    int Add(ImageEntry entry);               // handle >= 0
    const ImageEntry* Get(int handle) const; // nullptr for an invalid handle
    void Remove(int handle);
    void Clear();

private:
    std::vector<ImageEntry> entries_;
    std::vector<bool> used_;
};

ImageTable& Images();

// Decoders. Each returns false (and leaves `out` empty) on a missing, truncated or corrupt file,
// and refuses sizes above 16384 x 16384 before allocating.
bool DecodePngFile(const std::string& path, Texture& out);
bool DecodePngMemory(const uint8_t* data, size_t size, Texture& out);
bool DecodeImageFile(const std::string& path, Texture& out); // PNG, BMP or TGA by content
bool DecodeImageMemory(const uint8_t* data, size_t size, Texture& out);
bool WritePngFile(const std::string& path, const Texture& image);
// A picture that never changes, checked by decoding it whole; kept decoded, or as the file's bytes
// when the texture store decodes on demand (size and alpha are known either way). `anyFormat`
// also takes BMP and TGA. `seeDecoded` sees the decoded pixels before they may be dropped.
bool LoadFixedPicture(const std::string& path, bool anyFormat, Texture& out,
                      const std::function<void(const Texture&)>& seeDecoded = nullptr);

} // namespace kit::core
