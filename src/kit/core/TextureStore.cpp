// The store of CPU-side textures: ids are reused once freed, so a texture id is only as stable
// as the image, font or model that owns it. A reused id carries on its predecessor's version
// count, so a renderer that caches by id and version never mistakes the new pixels for the old.
#include "core/TextureStore.h"

#include <utility>

namespace kit::core {

int TextureStore::Add(Texture texture) {
    if (!free_.empty()) {
        const int id = free_.back();
        free_.pop_back();
        const uint64_t previousVersion = textures_[id].version;
        textures_[id] = std::move(texture);
        textures_[id].version = previousVersion + 1;
        used_[id] = true;
        return id;
    }
    textures_.push_back(std::move(texture));
    used_.push_back(true);
    return static_cast<int>(textures_.size()) - 1;
}

Texture* TextureStore::Get(int id) {
    if (id < 0 || id >= static_cast<int>(textures_.size()) || !used_[id]) return nullptr;
    return &textures_[id];
}

void TextureStore::Remove(int id) {
    if (!Get(id)) return;
    const uint64_t lastVersion = textures_[id].version;
    textures_[id] = Texture{};
    textures_[id].version = lastVersion;
    used_[id] = false;
    free_.push_back(id);
    removed_.push_back(id);
}

std::vector<int> TextureStore::TakeRemoved() {
    std::vector<int> removed;
    removed.swap(removed_);
    return removed;
}

void TextureStore::Clear() {
    textures_.clear();
    used_.clear();
    free_.clear();
    removed_.clear();
}

TextureStore& Textures() {
    static TextureStore store;
    return store;
}

} // namespace kit::core
