// 2D triangles in screen pixels, drawn in one call per flush: textured, or shapes in their paint
// alone. Texture coordinates are in texels so a glyph atlas may grow between append and flush.
#pragma once

#include <cstdint>
#include <vector>

#include "gl/GlApi.h"
#include "gl/ShaderProgram.h"

namespace kit::gl {

struct Vertex2D {
    float x = 0, y = 0;
    float u = 0, v = 0; // texels
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float textureAlpha = 1; // 1 = use the texture's alpha, 0 = draw it opaque
};

class SpriteBatch {
public:
    SpriteBatch() = default;
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;
    ~SpriteBatch();

    bool Init();
    // A batch holds triangles or one-pixel segments, never both at once.
    void AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
    // Corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const Vertex2D& tl, const Vertex2D& tr, const Vertex2D& br, const Vertex2D& bl);
    void AddSegment(const Vertex2D& from, const Vertex2D& to);
    bool Empty() const { return vertices_.empty(); }
    // The triangles (three corners each) or segments (two ends each) added since the last flush.
    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    // Draws everything added with `texture` (w x h texels) into a target of targetW x targetH.
    // `topRowFirst` is true for the kit's framebuffers, false for a window's own. A premultiplied
    // texture (an off-screen image with alpha) needs the ONE, ONE_MINUS_SRC_ALPHA blend.
    void Flush(GLuint texture, int textureW, int textureH, int targetW, int targetH, bool topRowFirst = true,
               bool premultiplied = false);
    // Draws everything added in its paint alone, with no texture: what a white texture would give,
    // without a software renderer sampling it at every pixel of every outline and box.
    void FlushShapes(int targetW, int targetH, bool topRowFirst = true, bool premultiplied = false);
    // Draws the segments added, in their paint, as GL lines one pixel wide: a software renderer
    // sets up each as one piece, where a line of two thin triangles passes over its pixels twice.
    void FlushLines(int targetW, int targetH, bool topRowFirst = true, bool premultiplied = false);

private:
    struct Program {
        ShaderProgram program;
        GLint screenSize = -1, textureSize = -1, rowSign = -1, premultiplied = -1;
        bool Build(const char* fragmentSource);
    };

    void Use(const Program& program, int textureW, int textureH, int targetW, int targetH, bool topRowFirst,
             bool premultiplied);
    void DrawTriangles(int targetW, int targetH);

    Program textured_, shapes_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex2D> vertices_;
    std::vector<Vertex2D> clipped_; // the triangles cut to the target, when any crossed its edge
};

} // namespace kit::gl
