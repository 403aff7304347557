// The gl backend's renderer: turns the kit's draw records into batched GL draws into the back
// buffer or an off-screen image, and presents the back buffer. A window exactly the back buffer's
// size is drawn into directly; any other size gets an 800x600 framebuffer scaled into it.
#pragma once

#include <vector>

#include "Backend.h"
#include "core/Fonts.h"
#include "core/TextureStore.h"
#include "gl/FlatBatch3D.h"
#include "gl/GlApi.h"
#include "gl/ModelRenderer.h"
#include "gl/SphereBatch.h"
#include "gl/SpriteBatch.h"
#include "gl/TextureCache.h"

namespace kit::gl {

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Needs a current GL 3.3 context; false when a shader or the framebuffer cannot be made.
    bool Init(int width, int height);
    // The driver's name for its renderer (GL_RENDERER).
    std::string Name() const;
    // Between frames, whenever the window may have changed size: where the next frame is drawn.
    void FitWindow(int windowW, int windowH);
    bool DrawsIntoWindow() const { return drawsIntoWindow_; }
    // Whether the back buffer still holds the picture last drawn, to be shown again as it is.
    // A picture drawn into the window is gone from it once swapped.
    bool HoldsLastPicture() const { return !drawsIntoWindow_ && framebufferHoldsLast_; }
    // `model` is the posed model of a Model record.
    void Submit(const DrawRecord& record, const RenderState& state, const core::ModelDrawData* model);
    // Draws whatever is still batched.
    void Flush();
    // Shows the back buffer in the window's default framebuffer, scaled to fit and letterboxed.
    void Present(int windowW, int windowH);
    // After a frame that drew (not one shown again): pictures left unused a while leave the GPU.
    void EndDrawnFrame();
    // The back buffer's pixels, top row first, opaque.
    bool ReadBackBuffer(core::Texture& out);

private:
    enum class Pass { None, Sprites, Lines3D, Triangles3D, Spheres };
    static constexpr int kNoTexture = -1;   // shapes, drawn in their paint alone
    static constexpr int kSpriteAtlas = -2; // the texture small pictures share
    static constexpr size_t kVerticesPerStart = 1000;
    struct BatchKey {
        Pass pass = Pass::None;
        int target = kBackBuffer;
        int texture = kNoTexture; // a store id, kNoTexture or kSpriteAtlas
        bool bilinear = true;
        bool premultiplied = false;
        bool opaque = false; // nothing to blend: blending is switched off for the run
        bool lines = false;  // one-pixel segments, not triangles
        bool zBuffer = false, zWrite = false;
        int divisions = 0;
        bool filled = true;
        Matrix viewProjection;
        SphereLight light;
    };
    struct TargetSurface {
        GLuint framebuffer = 0;
        int w = 0, h = 0;
    };

    bool WindowCanBeDrawnInto() const;
    bool MakeBackFramebuffer();
    void Begin(const BatchKey& key);
    TargetSurface Surface(int target);
    TargetSurface BindTarget(int target);
    void ApplyDepth(bool zBuffer, bool zWrite);
    void Clear(const RenderState& state);
    void AddImage(const DrawRecord& record, const RenderState& state);
    static bool DrawnAsLines(const DrawRecord& record);
    void AddShape(const DrawRecord& record, const RenderState& state);
    void AddLines(const DrawRecord& record, const RenderState& state, const Vertex2D& paint);
    void AddText(const DrawRecord& record, const RenderState& state);
    void AddGlyph(const core::GlyphQuad& quad, const DrawRecord& record, const RenderState& state);
    void Add3D(const DrawRecord& record, const RenderState& state);
    void AddSphere(const DrawRecord& record, const RenderState& state);
    void DrawModel(const core::ModelDrawData* model, const RenderState& state, bool reduced);
    BatchKey SpriteKey(int texture, const RenderState& state) const;
    BatchKey SceneKey(Pass pass, const RenderState& state) const;
    void FlushSprites();
    void Handed(size_t vertices);
    void StartDrawingOnceEnoughIsHanded();
    static void UseStraightAlpha();

    int width_ = 0, height_ = 0;
    GLuint backFramebuffer_ = 0, backColor_ = 0, backDepth_ = 0;
    bool windowDrawable_ = false, drawsIntoWindow_ = false, framebufferHoldsLast_ = false;
    bool upperLeftOrigin_ = false, framebufferRefused_ = false;
    TextureCache textures_{true};
    SpriteBatch sprites_;
    FlatBatch3D flat_;
    SphereBatch spheres_;
    ModelRenderer models_;
    BatchKey current_;
    size_t handedVertices_ = 0; // since GL was last told to start drawing
    std::vector<core::GlyphQuad> glyphs_;
};

} // namespace kit::gl
