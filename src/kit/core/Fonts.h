// Fonts through fontconfig and FreeType. Glyphs are rasterised once into atlas textures of the
// TextureStore (white RGB, coverage in alpha); both backends lay text out the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit.h"

namespace kit::core {

struct GlyphQuad {
    int texture = -1;       // atlas texture id
    int srcX = 0, srcY = 0; // rectangle in the atlas
    int w = 0, h = 0;
    int dstX = 0, dstY = 0; // offset from the text's top-left, in pixels
    bool edge = false;      // part of the outline (drawn first, in the edge colour)
};

class FontLibrary {
public:
    int Create(const std::string& face, int size, int thickness, FontType type); // -1 on failure
    void Delete(int font);
    bool Valid(int font) const;
    FontType Type(int font) const;
    // Appends the quads of `utf8` (outline quads first for edged fonts).
    void Layout(int font, const std::string& utf8, std::vector<GlyphQuad>& out);
    int TextWidth(int font, const std::string& utf8);
    int LineHeight(int font);
    // The file fontconfig chose for a face name after the kit's aliases (for tests and logs).
    std::string ResolveFaceFile(const std::string& face);
    void Clear();
};

FontLibrary& Fonts();

} // namespace kit::core
