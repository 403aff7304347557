// Shelf-packed glyph atlases of one font, kept in the TextureStore: white RGB with the glyph's
// coverage in alpha. A page grows downward until it is full, then a new page starts.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::core {

class GlyphAtlas {
public:
    struct Slot {
        int texture = -1;
        int x = 0, y = 0;
    };

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // Copies a w x h coverage bitmap into a page; false when it can never fit one.
    bool Place(int w, int h, const std::vector<uint8_t>& coverage, Slot& slot);

private:
    bool Reserve(int w, int h, Slot& slot);
    void StartPage();
    bool GrowPage(int neededHeight);

    std::vector<int> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

} // namespace kit::core
