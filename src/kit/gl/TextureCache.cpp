// Keeping GL textures in step with the CPU-side TextureStore.
#include "gl/TextureCache.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/ImageTable.h"
#include "core/LoadReport.h"

namespace kit::gl {

namespace {

// Five seconds at 60 frames a second: a picture of the title left behind, an opening's slide.
constexpr int64_t kIdleFrames = 300;

// Needs the entry's size and texture already set, so Resolve calls it last, after the upload. It
// leaves the new framebuffer bound: whatever draws next has to bind its own target.
void AttachFramebuffer(GlTexture& entry) {
    glGenRenderbuffers(1, &entry.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, entry.w, entry.h);
    glGenFramebuffers(1, &entry.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
}

bool Stale(const GlTexture& entry, const core::Texture& texture) {
    if (entry.texture == 0) return true;
    if (entry.w != texture.w || entry.h != texture.h || entry.renderTarget != texture.renderTarget)
        return true;
    return entry.version != texture.version;
}

bool Complete(const core::Texture& texture, const std::vector<uint8_t>& rgba) {
    // Four bytes a pixel: 800x600 needs 1,920,000. Widening before the multiplication keeps a
    // large picture from overflowing int.
    return rgba.size() == static_cast<size_t>(texture.w) * static_cast<size_t>(texture.h) * 4;
}

// True when every pixel equals the first.
bool OneColour(const std::vector<uint8_t>& rgba) {
    if (rgba.size() < 4) return false;
    // Each step reads four bytes, so the size must be a multiple of four; UploadOwn checks
    // Complete first.
    for (size_t i = 4; i < rgba.size(); i += 4) {
        if (std::memcmp(&rgba[i], rgba.data(), 4) != 0) return false;
    }
    return true;
}

} // namespace

// The GL context must still be current here, since the deletes act on it.
TextureCache::~TextureCache() {
    for (auto& [id, entry] : entries_)
        Destroy(entry);
}

// Resetting the entry sets its texture to 0, which Stale reads as not uploaded.
void TextureCache::Destroy(GlTexture& entry) {
    if (entry.inAtlas) {
        entry = GlTexture{}; // the shared texture stays; the picture's place in it is not reused
        return;
    }
    if (entry.framebuffer != 0) glDeleteFramebuffers(1, &entry.framebuffer);
    if (entry.depth != 0) glDeleteRenderbuffers(1, &entry.depth);
    if (entry.texture != 0) glDeleteTextures(1, &entry.texture);
    entry = GlTexture{};
}

void TextureCache::Upload(GlTexture& entry, int w, int h, const void* rgba) {
    // An existing name is kept and its contents replaced, so a framebuffer attached to it stays
    // valid when just the pixels change.
    if (entry.texture == 0) glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

const GlTexture* TextureCache::Resolve(int id) {
    return Resolve(id, false);
}

const GlTexture* TextureCache::ResolveSprite(int id) {
    // With placedUpTo_ at 10 and ids ending at 25, drawing 17 first tries 10 to 24 in order; later
    // draws of those skip this step.
    if (id >= placedUpTo_) PlaceLoadedSprites();
    return Resolve(id, false);
}

void TextureCache::PlaceLoadedSprites() {
    const int end = core::Textures().IdsEnd();
    for (int id = placedUpTo_; id < end; ++id) {
        const core::Texture* texture = core::Textures().Get(id);
        if (texture == nullptr || !texture->image || !texture->fixedPixels ||
            texture->w > SpriteAtlas::kLargestSide || texture->h > SpriteAtlas::kLargestSide ||
            texture->w <= 0 || texture->h <= 0)
            continue;
        // One that finds no room gets a texture of its own in this same call.
        Resolve(id, true);
    }
    placedUpTo_ = end;
}

const GlTexture* TextureCache::Resolve(int id, bool mayShare) {
    core::Texture* texture = core::Textures().Get(id);
    if (texture == nullptr || texture->w <= 0 || texture->h <= 0) {
        Release(id);
        return nullptr;
    }
    // A new id gets a default entry, whose texture of 0 makes it stale.
    GlTexture& entry = entries_[id];
    if (!Stale(entry, *texture)) {
        entry.lastUsed = frame_;
        return &entry;
    }
    // A shared entry must let go first, or Upload would overwrite the whole sprite texture under
    // its name. A new size or kind needs a new framebuffer and depth buffer as well.
    if (entry.inAtlas || entry.w != texture->w || entry.h != texture->h ||
        entry.renderTarget != texture->renderTarget)
        Destroy(entry);
    // This refers to the store's pixels or to decoded_, so both are freed further down, after the
    // upload.
    const std::vector<uint8_t>& rgba = Pixels(*texture);
    if (!(mayShare && texture->fixedPixels && PlaceInAtlas(entry, *texture, rgba)))
        UploadOwn(entry, *texture, rgba);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(decoded_.rgba);
    entry.w = texture->w;
    entry.h = texture->h;
    entry.hasAlpha = texture->hasAlpha;
    entry.version = texture->version;
    entry.renderTarget = texture->renderTarget;
    entry.lastUsed = frame_;
    if (entry.renderTarget && entry.framebuffer == 0) AttachFramebuffer(entry);
    // Without a file these pixels could not be had again; with one, Pixels decodes it at the next
    // upload.
    if (dropFixedPixels_ && texture->fixedPixels && !texture->file.empty())
        std::vector<uint8_t>().swap(texture->rgba);
    return &entry;
}

void TextureCache::UploadOwn(GlTexture& entry, const core::Texture& texture,
                             const std::vector<uint8_t>& rgba) {
    const bool complete = Complete(texture, rgba);
    if (!complete && !texture.file.empty()) {
        // Blank: nothing where the picture is drawn through its alpha, black where it is opaque.
        const uint8_t blank[4] = {0, 0, 0, 0};
        Upload(entry, 1, 1, blank);
    } else if (complete && !texture.renderTarget && OneColour(rgba)) {
        // A 64x64 picture of one colour takes 4 bytes instead of 16,384. Render targets are left
        // out because drawing into them needs every texel.
        Upload(entry, 1, 1, rgba.data());
    } else {
        Upload(entry, texture.w, texture.h, complete ? rgba.data() : nullptr);
    }
    // The picture's own size even for a single texel: column 32 of 64 still gives 0.5.
    entry.sampledW = texture.w;
    entry.sampledH = texture.h;
}

bool TextureCache::PlaceInAtlas(GlTexture& entry, const core::Texture& texture,
                                const std::vector<uint8_t>& rgba) {
    int x = 0, y = 0;
    // On false the entry is untouched, and Resolve goes on to UploadOwn.
    if (!Complete(texture, rgba) || !atlas_.Place(texture.w, texture.h, rgba.data(), x, y)) return false;
    Destroy(entry); // a texture of its own from before
    entry.texture = atlas_.Texture();
    entry.inAtlas = true;
    entry.x = x;
    entry.y = y;
    entry.sampledW = entry.sampledH = SpriteAtlas::kSize;
    // This describes the shared texture without owning it, so it is overwritten, not destroyed.
    atlasEntry_ = GlTexture{};
    atlasEntry_.texture = atlas_.Texture();
    atlasEntry_.w = atlasEntry_.h = atlasEntry_.sampledW = atlasEntry_.sampledH = SpriteAtlas::kSize;
    return true;
}

// Deleted pictures leave the GPU too; an id taken again meanwhile is simply uploaded anew.
void TextureCache::ReleaseIdle() {
    ++frame_;
    for (const int removed : core::Textures().TakeRemoved()) {
        Release(removed);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        const core::Texture* texture = core::Textures().Get(it->first);
        // Pictures that could not be decoded again stay, as do shared ones, whose removal would
        // free no GPU memory.
        const bool comesBack = texture != nullptr && texture->fixedPixels && !texture->file.empty();
        // Last resolved at frame 100, a picture is kept at 400 and goes at 401.
        if (comesBack && !it->second.inAtlas && frame_ - it->second.lastUsed > kIdleFrames) {
            Destroy(it->second);
            // Pointers Resolve gave out for this entry end here.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The file decoded whole when the picture was loaded; one changed or removed since draws blank.
const std::vector<uint8_t>& TextureCache::Pixels(const core::Texture& texture) {
    if (!texture.rgba.empty() || texture.file.empty()) return texture.rgba;
    if (!core::DecodeImageFile(texture.file, decoded_)) {
        core::ReportUnloadable(texture.file, "the picture it was when the game started", "it draws blank");
        // Empty pixels fail Complete, so UploadOwn draws blank. Resolve still records the version,
        // so the file is not decoded and reported again at every draw.
        decoded_ = core::Texture{};
    } else if (decoded_.w != texture.w || decoded_.h != texture.h) {
        core::ReportUnusable(texture.file, "is no longer the picture it was when the game started (" +
                                               std::to_string(texture.w) + "x" + std::to_string(texture.h) +
                                               "); it draws blank");
        decoded_ = core::Texture{};
    }
    return decoded_.rgba;
}

void TextureCache::Release(int id) {
    auto found = entries_.find(id);
    // A deleted picture may not have been drawn at all, so a missing entry is normal.
    if (found == entries_.end()) return;
    Destroy(found->second);
    entries_.erase(found);
}

} // namespace kit::gl
