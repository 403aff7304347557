// Draw records to GL. Every draw lands in a framebuffer whose row 0 is the top of the picture, so
// screen pixels, texture rows and screenshots all share one top-down layout. The window's own
// rows run bottom-up; drawn into directly, its clip space's origin is moved to the upper left,
// which turns the picture over and keeps which side of a triangle faces the viewer.
#include "gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Fonts.h"
#include "core/ImageTable.h"
#include "gl/Shapes.h"

namespace kit::gl {

namespace {

uint8_t Channel(Color color, int shift) {
    return static_cast<uint8_t>((color >> shift) & 0xFF);
}

uint8_t BlendAlpha(const RenderState& state) {
    if (state.blend != BlendMode::Alpha) return 255;
    return static_cast<uint8_t>(std::clamp(state.blendParam, 0, 255));
}

Vertex2D Paint(Color color, const RenderState& state, float textureAlpha) {
    Vertex2D paint;
    paint.r = Channel(color, 16);
    paint.g = Channel(color, 8);
    paint.b = Channel(color, 0);
    paint.a = BlendAlpha(state);
    paint.textureAlpha = textureAlpha;
    return paint;
}

Vertex3D Point(Vec3 position, Color color, const RenderState& state) {
    return Vertex3D{position.x,        position.y,        position.z,       Channel(color, 16),
                    Channel(color, 8), Channel(color, 0), BlendAlpha(state)};
}

// The rings a sphere needs to look round at its size on screen, up to what was asked for: about
// one per 1.5 pixels of radius, in steps of four so spheres of similar size share a batch.
int SphereDivisions(const DrawRecord& record, const core::Camera& camera) {
    const int requested = std::clamp(record.divisions, 3, 64);
    const Vec3 view = camera.ViewDirection();
    const float depth = (record.a.x - camera.position.x) * view.x +
                        (record.a.y - camera.position.y) * view.y + (record.a.z - camera.position.z) * view.z;
    if (depth <= camera.nearZ) return requested;
    const float pixels =
        record.radius / (depth * std::tan(camera.fov * 0.5f)) * static_cast<float>(camera.screenH) * 0.5f;
    const int needed = (static_cast<int>(std::ceil(pixels / 2.0f / 4.0f)) + 1) * 4;
    return std::clamp(needed, std::min(requested, 8), requested);
}

bool SameMatrix(const Matrix& a, const Matrix& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

bool SameLight(const SphereLight& a, const SphereLight& b) {
    return std::memcmp(&a, &b, sizeof(SphereLight)) == 0;
}

// The window's rows come bottom-up; pictures keep theirs top-down.
void TurnOver(core::Texture& picture) {
    const size_t row = static_cast<size_t>(picture.w) * 4;
    for (int top = 0, bottom = picture.h - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * top),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * bottom));
    }
}

} // namespace

Renderer::~Renderer() {
    if (backFramebuffer_ != 0) glDeleteFramebuffers(1, &backFramebuffer_);
    if (backDepth_ != 0) glDeleteRenderbuffers(1, &backDepth_);
    if (backColor_ != 0) glDeleteTextures(1, &backColor_);
}

bool Renderer::Init(int width, int height) {
    width_ = width;
    height_ = height;
    if (!sprites_.Init() || !flat_.Init() || !spheres_.Init() || !models_.Init()) return false;
    // Every shader is built: the GLSL compiler's library of built-in functions, some 5 MB of a
    // software renderer's heap, has nothing left to compile.
    glReleaseShaderCompiler();
    glEnable(GL_BLEND);
    UseStraightAlpha();
    glFrontFace(GL_CCW);
    glViewport(0, 0, width, height);
    windowDrawable_ = WindowCanBeDrawnInto();
    return windowDrawable_ || MakeBackFramebuffer();
}

std::string Renderer::Name() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

// Made only once a window of another size needs it: a software renderer keeps its 3.7 MB of
// colour and depth in memory from the start.
bool Renderer::MakeBackFramebuffer() {
    glGenTextures(1, &backColor_);
    glBindTexture(GL_TEXTURE_2D, backColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &backDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &backFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    std::fprintf(stderr, "kit: the back-buffer framebuffer is incomplete\n");
    glDeleteFramebuffers(1, &backFramebuffer_);
    glDeleteRenderbuffers(1, &backDepth_);
    glDeleteTextures(1, &backColor_);
    backFramebuffer_ = backDepth_ = backColor_ = 0;
    framebufferRefused_ = true;
    return false;
}

// Drawing into the window spares a software renderer copying every frame into it, 1.5 ms of a
// processor's time per frame. It needs the clip origin control (GL 4.5, or an extension Mesa
// and the usual drivers have) and a depth buffer of the window's own.
bool Renderer::WindowCanBeDrawnInto() const {
    bool clipControl = false;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !clipControl; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        clipControl = name != nullptr && std::strcmp(name, "GL_ARB_clip_control") == 0;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    clipControl = clipControl || major > 4 || (major == 4 && minor >= 5);
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    const bool drawable = glGetError() == GL_NO_ERROR && clipControl && depthBits >= 16;
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    return drawable;
}

void Renderer::FitWindow(int windowW, int windowH) {
    bool direct = windowDrawable_ && windowW == width_ && windowH == height_;
    // Without a framebuffer of its own the picture stays in the window's corner, unscaled.
    if (!direct && backFramebuffer_ == 0 && (framebufferRefused_ || !MakeBackFramebuffer())) direct = true;
    if (direct == drawsIntoWindow_) return;
    Flush();
    drawsIntoWindow_ = direct;
    // The framebuffer was left behind while the window was drawn into.
    framebufferHoldsLast_ = false;
}

void Renderer::EndDrawnFrame() {
    if (!drawsIntoWindow_) framebufferHoldsLast_ = true;
    textures_.ReleaseIdle();
}

// Straight alpha for colour; the destination's alpha accumulates coverage, so an off-screen image
// that starts transparent ends up holding its picture premultiplied, with the right alpha.
void Renderer::UseStraightAlpha() {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::Submit(const DrawRecord& record, const RenderState& state, const core::ModelDrawData* model) {
    switch (record.kind) {
    case DrawKind::Clear:
        Clear(state);
        break;
    case DrawKind::Image:
    case DrawKind::ImageRotated:
    case DrawKind::ImageStretched:
        AddImage(record, state);
        break;
    case DrawKind::Box:
    case DrawKind::Circle:
    case DrawKind::Line:
        AddShape(record, state);
        break;
    case DrawKind::Text:
        AddText(record, state);
        break;
    case DrawKind::SetTarget:
        Flush();
        break;
    case DrawKind::Line3D:
    case DrawKind::Triangle3D:
        Add3D(record, state);
        break;
    case DrawKind::Sphere3D:
        AddSphere(record, state);
        break;
    case DrawKind::Model:
        DrawModel(model, state, record.reduced);
        break;
    }
}

void Renderer::Begin(const BatchKey& key) {
    const BatchKey& c = current_;
    const bool same = c.pass == key.pass && c.target == key.target && c.texture == key.texture &&
                      c.bilinear == key.bilinear && c.premultiplied == key.premultiplied &&
                      c.opaque == key.opaque && c.lines == key.lines && c.zBuffer == key.zBuffer &&
                      c.zWrite == key.zWrite && c.divisions == key.divisions && c.filled == key.filled &&
                      SameMatrix(c.viewProjection, key.viewProjection) && SameLight(c.light, key.light);
    if (same) return;
    Flush();
    current_ = key;
}

Renderer::BatchKey Renderer::SpriteKey(int texture, const RenderState& state) const {
    BatchKey key;
    key.pass = Pass::Sprites;
    key.target = state.target;
    key.texture = texture;
    key.bilinear = state.bilinear;
    return key;
}

Renderer::BatchKey Renderer::SceneKey(Pass pass, const RenderState& state) const {
    BatchKey key;
    key.pass = pass;
    key.target = state.target;
    key.zBuffer = state.zBuffer;
    key.zWrite = state.zWrite;
    key.viewProjection = state.camera->ViewProjection();
    key.light = SphereLight{state.camera->ViewDirection(), state.camera->position, state.camera->up};
    return key;
}

void Renderer::Flush() {
    switch (current_.pass) {
    case Pass::None:
        break;
    case Pass::Sprites:
        Handed(sprites_.Vertices().size());
        FlushSprites();
        break;
    case Pass::Lines3D:
    case Pass::Triangles3D:
        Handed(flat_.Size());
        BindTarget(current_.target);
        ApplyDepth(current_.zBuffer, current_.zWrite);
        flat_.Flush(current_.pass == Pass::Lines3D ? GL_LINES : GL_TRIANGLES, current_.viewProjection);
        break;
    case Pass::Spheres:
        Handed(spheres_.Size() * 4); // a filled ball is four corners
        BindTarget(current_.target);
        ApplyDepth(current_.zBuffer, current_.zWrite);
        spheres_.Flush(current_.divisions, current_.filled, current_.viewProjection, current_.light);
        break;
    }
    current_.pass = Pass::None;
    StartDrawingOnceEnoughIsHanded();
}

// A software renderer only draws a frame's batches once told to, at the swap at the latest, and its
// threads wait until then. Told every thousand vertices or so (the light look's grid is some 1,700),
// they fill the pixels of what it has while the game sets up the rest of the frame. A graphics card
// takes the odd flush in its stride.
void Renderer::Handed(size_t vertices) {
    handedVertices_ += vertices;
}

void Renderer::StartDrawingOnceEnoughIsHanded() {
    if (handedVertices_ < kVerticesPerStart) return;
    glFlush();
    handedVertices_ = 0;
}

// Shapes, and a picture whose texture is gone, are drawn in their paint alone: what the white
// texture would give them.
void Renderer::FlushSprites() {
    const GlTexture* texture = current_.texture >= 0 ? textures_.Resolve(current_.texture) : nullptr;
    if (current_.texture == kSpriteAtlas) texture = &textures_.Atlas();
    if (texture != nullptr) {
        glBindTexture(GL_TEXTURE_2D, texture->texture);
        const GLint filter = current_.bilinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    const TargetSurface surface = BindTarget(current_.target);
    glDisable(GL_DEPTH_TEST);
    if (current_.premultiplied)
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (current_.opaque) glDisable(GL_BLEND);
    if (current_.lines) {
        sprites_.FlushLines(surface.w, surface.h, true, current_.premultiplied);
    } else if (texture != nullptr) {
        sprites_.Flush(texture->texture, texture->sampledW, texture->sampledH, surface.w, surface.h, true,
                       current_.premultiplied);
    } else {
        sprites_.FlushShapes(surface.w, surface.h, true, current_.premultiplied);
    }
    if (current_.opaque) glEnable(GL_BLEND);
    if (current_.premultiplied) UseStraightAlpha();
}

Renderer::TargetSurface Renderer::Surface(int target) {
    if (target != kBackBuffer) {
        const core::ImageEntry* image = core::Images().Get(target);
        const GlTexture* texture = image != nullptr ? textures_.Resolve(image->texture) : nullptr;
        if (texture != nullptr && texture->framebuffer != 0)
            return TargetSurface{texture->framebuffer, texture->w, texture->h};
    }
    return TargetSurface{drawsIntoWindow_ ? 0u : backFramebuffer_, width_, height_};
}

Renderer::TargetSurface Renderer::BindTarget(int target) {
    const TargetSurface surface = Surface(target);
    const bool upperLeft = surface.framebuffer == 0;
    if (upperLeft != upperLeftOrigin_) {
        glClipControl(upperLeft ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        upperLeftOrigin_ = upperLeft;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glViewport(0, 0, surface.w, surface.h);
    return surface;
}

void Renderer::ApplyDepth(bool zBuffer, bool zWrite) {
    if (!zBuffer && !zWrite) {
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(zBuffer ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
}

void Renderer::Clear(const RenderState& state) {
    Flush();
    BindTarget(state.target);
    if (state.target == kBackBuffer) {
        glClearColor(Channel(state.clearColor, 16) / 255.0f, Channel(state.clearColor, 8) / 255.0f,
                     Channel(state.clearColor, 0) / 255.0f, 1);
    } else {
        glClearColor(0, 0, 0, 0);
    }
    glDepthMask(GL_TRUE);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::AddImage(const DrawRecord& record, const RenderState& state) {
    const core::ImageEntry* image = core::Images().Get(record.handle);
    if (image == nullptr || image->w <= 0 || image->h <= 0) return;
    const core::Texture* texture = core::Textures().Get(image->texture);
    const bool useAlpha = record.transparent && texture != nullptr && texture->hasAlpha;
    // A small picture sits in the texture small pictures share, so bullets of two kinds drawn in
    // turn make one batch; its cell is where it sits there.
    int batchTexture = image->texture;
    float atlasX = 0, atlasY = 0;
    if (texture != nullptr && texture->fixedPixels) {
        const GlTexture* placed = textures_.ResolveSprite(image->texture);
        if (placed != nullptr && placed->inAtlas) {
            batchTexture = kSpriteAtlas;
            atlasX = static_cast<float>(placed->x);
            atlasY = static_cast<float>(placed->y);
        }
    }
    const ImageCell cell{atlasX + static_cast<float>(image->x), atlasY + static_cast<float>(image->y),
                         static_cast<float>(image->w), static_cast<float>(image->h)};
    // Drawn through its alpha, a picture changes no pixel outside its visible part: the rest of
    // the quad is left out, which spares the rasteriser most of a soft puff's square.
    ImageCell part = cell;
    if (useAlpha && image->visibleW >= 0) {
        if (image->visibleW == 0 || image->visibleH == 0) return;
        part = ImageCell{atlasX + static_cast<float>(image->visibleX),
                         atlasY + static_cast<float>(image->visibleY), static_cast<float>(image->visibleW),
                         static_cast<float>(image->visibleH)};
    }
    BatchKey key = SpriteKey(batchTexture, state);
    // What was drawn into an off-screen image with alpha is stored premultiplied.
    key.premultiplied = useAlpha && texture->renderTarget;
    // Placed images map texel centres onto pixel centres, where nearest sampling gives the same
    // picture as bilinear for a quarter of the texture reads.
    if (record.kind == DrawKind::Image) key.bilinear = false;
    key.opaque = !useAlpha && BlendAlpha(state) == 255;
    Begin(key);
    const Vertex2D paint = Paint(0xFFFFFF, state, useAlpha ? 1.0f : 0.0f);
    const float left = part.x - cell.x, top = part.y - cell.y;
    switch (record.kind) {
    case DrawKind::Image: {
        const float x = record.x1 + left, y = record.y1 + top;
        AddImageRect(sprites_, part, x, y, x + part.w, y + part.h, paint);
        break;
    }
    case DrawKind::ImageStretched: {
        const float x1 = record.x1, y1 = record.y1;
        const float sx = (record.x2 - x1) / cell.w;
        const float sy = (record.y2 - y1) / cell.h;
        AddImageRect(sprites_, part, x1 + left * sx, y1 + top * sy, x1 + (left + part.w) * sx,
                     y1 + (top + part.h) * sy, paint);
        break;
    }
    default:
        AddImageRotated(sprites_, cell, part, record.x1, record.y1, static_cast<float>(record.scale),
                        static_cast<float>(record.angle), paint);
        break;
    }
}

// A reduced one-pixel line or circle outline is drawn as GL lines.
bool Renderer::DrawnAsLines(const DrawRecord& record) {
    const bool outline = record.kind == DrawKind::Line || (record.kind == DrawKind::Circle && !record.filled);
    return record.reduced && outline && record.thickness <= 1;
}

void Renderer::AddShape(const DrawRecord& record, const RenderState& state) {
    BatchKey key = SpriteKey(kNoTexture, state);
    key.opaque = BlendAlpha(state) == 255 && (record.kind == DrawKind::Box || record.filled);
    key.lines = DrawnAsLines(record);
    Begin(key);
    const Vertex2D paint = Paint(record.color, state, 1);
    if (key.lines) {
        AddLines(record, state, paint);
        return;
    }
    const float thickness = static_cast<float>(std::max(record.thickness, 1));
    switch (record.kind) {
    case DrawKind::Box:
        if (record.filled) {
            AddFilledRect(sprites_, record.x1, record.y1, record.x2, record.y2, paint);
        } else {
            AddRectOutline(sprites_, record.x1, record.y1, record.x2, record.y2, paint);
        }
        break;
    case DrawKind::Circle: {
        const TargetSurface surface = Surface(state.target);
        AddCircle(sprites_, record.x1 + 0.5f, record.y1 + 0.5f, record.radius, record.filled, thickness,
                  paint, Area{static_cast<float>(surface.w), static_cast<float>(surface.h)},
                  record.reduced ? kReducedCircleTolerance : kCircleTolerance);
        break;
    }
    default:
        AddLine(sprites_, record.x1 + 0.5f, record.y1 + 0.5f, record.x2 + 0.5f, record.y2 + 0.5f, thickness,
                paint);
        break;
    }
}

void Renderer::AddLines(const DrawRecord& record, const RenderState& state, const Vertex2D& paint) {
    if (record.kind == DrawKind::Line) {
        AddSegment(sprites_, record.x1 + 0.5f, record.y1 + 0.5f, record.x2 + 0.5f, record.y2 + 0.5f, paint);
        return;
    }
    const TargetSurface surface = Surface(state.target);
    AddCircleOutline(sprites_, record.x1 + 0.5f, record.y1 + 0.5f, record.radius, paint,
                     Area{static_cast<float>(surface.w), static_cast<float>(surface.h)});
}

void Renderer::AddText(const DrawRecord& record, const RenderState& state) {
    glyphs_.clear();
    core::Fonts().Layout(record.handle, record.text, glyphs_);
    // Every outline goes under every body, so one glyph's edge never covers its neighbour.
    for (const bool edges : {true, false}) {
        for (const core::GlyphQuad& quad : glyphs_) {
            if (quad.edge == edges) AddGlyph(quad, record, state);
        }
    }
}

void Renderer::AddGlyph(const core::GlyphQuad& quad, const DrawRecord& record, const RenderState& state) {
    if (quad.w <= 0 || quad.h <= 0) return;
    BatchKey key = SpriteKey(quad.texture, state);
    key.bilinear = false; // glyphs sit on whole pixels
    Begin(key);
    const Vertex2D paint = Paint(quad.edge ? record.color2 : record.color, state, 1);
    const ImageCell cell{static_cast<float>(quad.srcX), static_cast<float>(quad.srcY),
                         static_cast<float>(quad.w), static_cast<float>(quad.h)};
    const float x = record.x1 + static_cast<float>(quad.dstX), y = record.y1 + static_cast<float>(quad.dstY);
    AddImageRect(sprites_, cell, x, y, x + cell.w, y + cell.h, paint);
}

void Renderer::Add3D(const DrawRecord& record, const RenderState& state) {
    if (state.camera == nullptr) return;
    const bool triangles = record.kind == DrawKind::Triangle3D;
    Begin(SceneKey(triangles && record.filled ? Pass::Triangles3D : Pass::Lines3D, state));
    const Vertex3D a = Point(record.a, record.color, state);
    Vertex3D b = Point(record.b, record.color, state);
    if (!triangles) {
        // The colour is interpolated correctly for perspective: the fade is even in the world.
        if (record.fading) b.a = 0;
        flat_.Add(a);
        flat_.Add(b);
        return;
    }
    const Vertex3D c = Point(record.c, record.color, state);
    if (record.filled) {
        flat_.Add(a);
        flat_.Add(b);
        flat_.Add(c);
        return;
    }
    for (const Vertex3D& vertex : {a, b, b, c, c, a})
        flat_.Add(vertex);
}

void Renderer::AddSphere(const DrawRecord& record, const RenderState& state) {
    if (state.camera == nullptr || record.radius <= 0) return;
    BatchKey key = SceneKey(Pass::Spheres, state);
    // Filled spheres are ray-cast and need no mesh, so they all share one run.
    key.divisions = record.filled ? 0 : SphereDivisions(record, *state.camera);
    key.filled = record.filled;
    Begin(key);
    SphereInstance sphere;
    sphere.x = record.a.x;
    sphere.y = record.a.y;
    sphere.z = record.a.z;
    sphere.radius = record.radius;
    sphere.diffuse[0] = Channel(record.color, 16);
    sphere.diffuse[1] = Channel(record.color, 8);
    sphere.diffuse[2] = Channel(record.color, 0);
    sphere.diffuse[3] = BlendAlpha(state);
    sphere.specular[0] = Channel(record.color2, 16);
    sphere.specular[1] = Channel(record.color2, 8);
    sphere.specular[2] = Channel(record.color2, 0);
    spheres_.Add(sphere);
}

void Renderer::DrawModel(const core::ModelDrawData* model, const RenderState& state, bool reduced) {
    Flush();
    if (state.camera == nullptr || model == nullptr) return;
    const Matrix view = state.camera->View();
    ModelView modelView;
    modelView.viewProjection = state.camera->ViewProjection();
    modelView.lightDirection = state.camera->ViewDirection();
    modelView.eye = state.camera->position;
    modelView.right = Vec3{view.m[0][0], view.m[1][0], view.m[2][0]};
    modelView.up = Vec3{view.m[0][1], view.m[1][1], view.m[2][1]};
    modelView.blendAlpha = BlendAlpha(state) / 255.0f;
    BindTarget(state.target);
    ApplyDepth(state.zBuffer, state.zWrite);
    Handed(models_.Draw(*model, modelView, textures_, reduced));
    StartDrawingOnceEnoughIsHanded();
    BindTarget(state.target);
}

void Renderer::Present(int windowW, int windowH) {
    Flush();
    if (drawsIntoWindow_) return;
    const float scale = std::min(static_cast<float>(windowW) / static_cast<float>(width_),
                                 static_cast<float>(windowH) / static_cast<float>(height_));
    const int w = static_cast<int>(static_cast<float>(width_) * scale);
    const int h = static_cast<int>(static_cast<float>(height_) * scale);
    const int x = (windowW - w) / 2, y = (windowH - h) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    // Only a letterboxed picture leaves bars of the window to blacken.
    if (w != windowW || h != windowH) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    // The window's rows run bottom-up, the back buffer's top-down: the blit turns it over.
    const GLenum filter = (w == width_ && h == height_) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width_, height_, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
}

bool Renderer::ReadBackBuffer(core::Texture& out) {
    Flush();
    out.w = width_;
    out.h = height_;
    out.rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawsIntoWindow_ ? 0u : backFramebuffer_);
    if (drawsIntoWindow_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    if (drawsIntoWindow_) TurnOver(out);
    out.hasAlpha = false;
    return glGetError() == GL_NO_ERROR;
}

} // namespace kit::gl
