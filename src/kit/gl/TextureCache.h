// GL textures mirroring the TextureStore: uploaded on first use and again whenever the stored
// pixels change; off-screen images also get a framebuffer with a depth buffer to render into.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "gl/GlApi.h"

namespace kit::gl {

struct GlTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0; // render targets only
    GLuint depth = 0;
    int w = 0, h = 0;
    bool hasAlpha = true;
    uint64_t version = 0;
    const void* pixels = nullptr; // the store's buffer it was made from, to spot a reused id
    bool renderTarget = false;
};

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The texture of a store id, brought up to date; nullptr for an unknown or empty id.
    const GlTexture* Resolve(int id);
    // A 1x1 opaque white texture for untextured shapes.
    const GlTexture& White();

private:
    void Release(int id);
    void Upload(GlTexture& entry, int w, int h, const void* rgba);
    static void Destroy(GlTexture& entry);

    std::unordered_map<int, GlTexture> entries_;
    GlTexture white_;
};

} // namespace kit::gl
