// Glyph atlas pages: a one-pixel gap around every glyph keeps bilinear sampling from bleeding
// a neighbour into it.
#include "core/GlyphAtlas.h"

#include <algorithm>

#include "core/TextureStore.h"

namespace kit::core {
namespace {

// Packs glyph bitmaps left to right in rows, called shelves, on pages held as textures in the
// store. Place reserves a spot, writes the coverage into alpha and raises the page's version.
// Reserve opens a new shelf when the row is full, grows the page when the shelf needs height, and
// starts another page when growth fails. The shelf fields describe the last page only; earlier
// pages get no more glyphs.
constexpr int kPageWidth = 512;
constexpr int kFirstPageHeight = 64;
constexpr int kMaxPageHeight = 2048;
constexpr int kGap = 1;

void FillWhiteTransparent(std::vector<uint8_t>& rgba, size_t from) {
    for (size_t i = from; i + 3 < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        rgba[i + 3] = 0;
    }
}

} // namespace

GlyphAtlas::~GlyphAtlas() {
    for (int page : pages_)
        Textures().Remove(page);
}

bool GlyphAtlas::Place(int w, int h, const std::vector<uint8_t>& coverage, Slot& slot) {
    if (w <= 0 || h <= 0 || coverage.size() != static_cast<size_t>(w) * h) return false;
    if (w + kGap > kPageWidth || h + kGap > kMaxPageHeight) return false;
    if (!Reserve(w, h, slot)) return false;
    // Looked up after Reserve, which may have added a page or resized its pixels.
    Texture* page = Textures().Get(slot.texture);
    if (!page) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &page->rgba[(static_cast<size_t>(slot.y + y) * page->w + slot.x) * 4];
        for (int x = 0; x < w; ++x)
            row[x * 4 + 3] = coverage[static_cast<size_t>(y) * w + x];
    }
    ++page->version;
    return true;
}

bool GlyphAtlas::Reserve(int w, int h, Slot& slot) {
    if (pages_.empty()) StartPage();
    // At shelfX_ 500 a glyph 12 wide needs 513 columns with its gap, so it starts a new shelf.
    if (shelfX_ + w + kGap > kPageWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (!GrowPage(shelfY_ + h + kGap)) {
        StartPage();
        if (!GrowPage(h + kGap)) return false;
    }
    slot.texture = pages_.back();
    slot.x = shelfX_;
    slot.y = shelfY_;
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h + kGap);
    return true;
}

void GlyphAtlas::StartPage() {
    Texture page;
    page.w = kPageWidth;
    page.h = kFirstPageHeight;
    page.rgba.resize(static_cast<size_t>(page.w) * page.h * 4);
    FillWhiteTransparent(page.rgba, 0);
    pages_.push_back(Textures().Add(std::move(page)));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// Rows are appended at the bottom, so growing keeps every placed glyph where it was.
bool GlyphAtlas::GrowPage(int neededHeight) {
    if (neededHeight > kMaxPageHeight) return false;
    Texture* page = Textures().Get(pages_.back());
    if (!page) return false;
    if (neededHeight <= page->h) return true;
    int height = page->h;
    // Doubling from 64 stays on powers of two, so it cannot pass 2048: a need of 150 gives 256.
    while (height < neededHeight)
        height *= 2;
    const size_t oldBytes = page->rgba.size();
    page->rgba.resize(static_cast<size_t>(page->w) * height * 4);
    FillWhiteTransparent(page->rgba, oldBytes);
    page->h = height;
    ++page->version;
    return true;
}

} // namespace kit::core
