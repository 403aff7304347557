// Image handles. Handles are handed out in order and never reused, so the cells of a grid get
// consecutive handles and a deleted handle stays invalid.
#include "core/ImageTable.h"

namespace kit::core {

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
