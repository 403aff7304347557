// Image handles. Handles are handed out in order and never reused, so the cells of a grid get
// consecutive handles and a deleted handle stays invalid.
#include "core/ImageTable.h"

#include <algorithm>

namespace kit::core {

void FindVisiblePart(ImageEntry& entry, const Texture& pixels) {
    if (pixels.rgba.size() != static_cast<size_t>(pixels.w) * pixels.h * 4) return;
    const int x0 = std::max(entry.x - 1, 0), x1 = std::min(entry.x + entry.w + 1, pixels.w);
    const int y0 = std::max(entry.y - 1, 0), y1 = std::min(entry.y + entry.h + 1, pixels.h);
    int left = x1, right = x0, top = y1, bottom = y0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = pixels.rgba.data() + (static_cast<size_t>(y) * pixels.w) * 4;
        for (int x = x0; x < x1; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (left >= right) {
        entry.visibleX = entry.x;
        entry.visibleY = entry.y;
        entry.visibleW = entry.visibleH = 0;
        return;
    }
    entry.visibleX = std::max(left - 1, entry.x);
    entry.visibleY = std::max(top - 1, entry.y);
    entry.visibleW = std::min(right + 1, entry.x + entry.w) - entry.visibleX;
    entry.visibleH = std::min(bottom + 1, entry.y + entry.h) - entry.visibleY;
}

int ImageTable::Add(ImageEntry entry) {
    entries_.push_back(entry);
    used_.push_back(true);
    return static_cast<int>(entries_.size()) - 1;
}

const ImageEntry* ImageTable::Get(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(entries_.size()) || !used_[handle]) return nullptr;
    return &entries_[handle];
}

void ImageTable::Remove(int handle) {
    const ImageEntry* entry = Get(handle);
    if (!entry) return;
    const int texture = entry->texture;
    const bool owns = entry->ownsTexture;
    used_[handle] = false;
    if (!owns) return;
    // Grid cells share their texture: it goes with the last cell that still uses it.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (used_[i] && entries_[i].texture == texture) return;
    }
    Textures().Remove(texture);
}

void ImageTable::Clear() {
    entries_.clear();
    used_.clear();
}

ImageTable& Images() {
    static ImageTable table;
    return table;
}

} // namespace kit::core
