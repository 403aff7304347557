// GL textures mirroring the TextureStore: uploaded on first use and again whenever the stored
// pixels change; off-screen images also get a framebuffer with a depth buffer to render into.
// A picture of one colour throughout is uploaded as a single texel: sampled anywhere with clamped
// edges it gives that colour, as the whole picture would. A fixed picture kept as its file's bytes
// leaves the GPU when it has not been drawn for a while, and comes back when it is drawn again.
// Small pictures drawn as sprites go into one shared texture instead, and stay there: placed in the
// order of their ids, never in the order they happen to be drawn, so a picture samples the same
// whatever came before the frame that draws it (a replay watched straight through, or brought to
// that frame without drawing the ones between).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/TextureStore.h"

#include "gl/GlApi.h"
#include "gl/SpriteAtlas.h"

namespace kit::gl {

struct GlTexture {
    GLuint texture = 0;
    GLuint framebuffer = 0; // render targets only
    GLuint depth = 0;
    int w = 0, h = 0; // the stored picture's size, whatever the GL texture's own
    // Texel coordinates of the picture are offset by (x, y) and divided by the sampled size: the
    // picture's own size, or the shared sprite texture's for a picture placed in it.
    int x = 0, y = 0;
    int sampledW = 0, sampledH = 0;
    bool inAtlas = false; // its texture is the shared one, not its own
    bool hasAlpha = true;
    uint64_t version = 0; // a reused id comes with a new version
    bool renderTarget = false;
    int64_t lastUsed = 0; // the drawn frame that last resolved it
};

class TextureCache {
public:
    // `dropFixedPixels`: a fixed picture's stored pixels are freed once uploaded.
    explicit TextureCache(bool dropFixedPixels = false) : dropFixedPixels_(dropFixedPixels) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The texture of a store id, brought up to date; nullptr for an unknown or empty id.
    const GlTexture* Resolve(int id);
    // As Resolve, for a picture about to be drawn as a sprite. The first time a picture loaded
    // since the last such call is drawn, every small image loaded since goes into the shared
    // sprite texture, by id, while there is room.
    const GlTexture* ResolveSprite(int id);
    // The shared sprite texture, once a picture is in it.
    const GlTexture& Atlas() const { return atlasEntry_; }
    // After each drawn frame: fixed pictures unused for a while leave the GPU, and deleted ones.
    void ReleaseIdle();

private:
    const GlTexture* Resolve(int id, bool mayShare);
    void PlaceLoadedSprites();
    bool PlaceInAtlas(GlTexture& entry, const core::Texture& texture, const std::vector<uint8_t>& rgba);
    void UploadOwn(GlTexture& entry, const core::Texture& texture, const std::vector<uint8_t>& rgba);
    void Release(int id);
    // The texture's pixels, decoded from its file's bytes when it kept only those.
    const std::vector<uint8_t>& Pixels(const core::Texture& texture);
    void Upload(GlTexture& entry, int w, int h, const void* rgba);
    static void Destroy(GlTexture& entry);

    std::unordered_map<int, GlTexture> entries_;
    SpriteAtlas atlas_;
    GlTexture atlasEntry_;
    bool dropFixedPixels_;
    int64_t frame_ = 0;
    int placedUpTo_ = 0;    // every id below has had its chance at the sprite texture
    core::Texture decoded_; // scratch for a picture decoded on its first upload
};

} // namespace kit::gl
