// The 2D batch: screen pixels map straight to the target's rows (row 0 at the top).
#include "gl/SpriteBatch.h"

#include <cstddef>

#include "gl/ScreenClip.h"

namespace kit::gl {

namespace {

// Collects coloured 2D vertices and sends them to the target with one draw call per flush. The Add
// methods append to vertices_; each flush has Use bind a program, its uniforms and the shared
// buffer, then uploads, draws and empties the list, with triangles clipped to the target on the
// way. Both programs share this vertex shader and one vertex layout. Init must succeed before a
// flush, and a GL context must be current for both, as well as when an initialised batch is
// destroyed.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextureAlpha;
uniform vec2 uScreenSize;
uniform vec2 uTextureSize;
uniform float uRowSign;
noperspective out vec2 vUv;
flat out vec4 vColor;
flat out float vTextureAlpha;
void main() {
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, ndc.y * uRowSign, 0.0, 1.0);
    vUv = aTexel / uTextureSize;
    vColor = aColor;
    vTextureAlpha = aTextureAlpha;
}
)";

// The paint's alpha counts in both modes. A premultiplied texel already carries its own alpha in
// its colour, so only the paint's alpha is multiplied in: under white paint of alpha 0.5, a texel
// of colour 0.4 and alpha 0.8 becomes colour 0.2 and alpha 0.4.
const char* kFragmentShader = R"(#version 330 core
noperspective in vec2 vUv;
flat in vec4 vColor;
flat in float vTextureAlpha;
uniform sampler2D uTexture;
uniform bool uPremultiplied;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    float alpha = mix(1.0, texel.a, vTextureAlpha) * vColor.a;
    vec3 color = texel.rgb * vColor.rgb;
    fragColor = uPremultiplied ? vec4(color * vColor.a, alpha) : vec4(color, alpha);
}
)";

// A paint is never premultiplied itself, so that mode multiplies here: white at alpha 0.5 comes
// out as 0.5 in all four channels.
const char* kShapeFragmentShader = R"(#version 330 core
flat in vec4 vColor;
uniform bool uPremultiplied;
out vec4 fragColor;
void main() {
    fragColor = uPremultiplied ? vec4(vColor.rgb * vColor.a, vColor.a) : vColor;
}
)";

} // namespace

SpriteBatch::~SpriteBatch() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool SpriteBatch::Program::Build(const char* fragmentSource) {
    if (!program.Build(kVertexShader, fragmentSource)) return false;
    screenSize = program.Uniform("uScreenSize");
    textureSize = program.Uniform("uTextureSize");
    rowSign = program.Uniform("uRowSign");
    premultiplied = program.Uniform("uPremultiplied");
    return true;
}

bool SpriteBatch::Init() {
    if (!textured_.Build(kFragmentShader) || !shapes_.Build(kShapeFragmentShader)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes from 0..255 to 0..1, as the fragment shaders expect.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, textureAlpha)));
    glBindVertexArray(0);
    // Room for 4096 quads of six vertices each before the list has to grow.
    vertices_.reserve(6 * 4096);
    return true;
}

void SpriteBatch::AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void SpriteBatch::AddSegment(const Vertex2D& from, const Vertex2D& to) {
    vertices_.push_back(from);
    vertices_.push_back(to);
}

// The shader's flat outputs take their value from a triangle's last vertex by GL's default, here
// br and then bl, so the corners of a quad should share one colour and one textureAlpha.
void SpriteBatch::AddQuad(const Vertex2D& tl, const Vertex2D& tr, const Vertex2D& br, const Vertex2D& bl) {
    AddTriangle(tl, tr, br);
    AddTriangle(tl, br, bl);
}

void SpriteBatch::Flush(GLuint texture, int textureW, int textureH, int targetW, int targetH,
                        bool topRowFirst, bool premultiplied) {
    if (vertices_.empty()) return;
    // Use does not set uTexture, and a sampler uniform starts at 0, so the texture has to sit on
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    Use(textured_, textureW, textureH, targetW, targetH, topRowFirst, premultiplied);
    DrawTriangles(targetW, targetH);
}

void SpriteBatch::FlushShapes(int targetW, int targetH, bool topRowFirst, bool premultiplied) {
    if (vertices_.empty()) return;
    Use(shapes_, 1, 1, targetW, targetH, topRowFirst, premultiplied);
    DrawTriangles(targetW, targetH);
}

// GL clips lines to the target itself; only triangles' corners beyond it need cutting first.
void SpriteBatch::FlushLines(int targetW, int targetH, bool topRowFirst, bool premultiplied) {
    if (vertices_.empty()) return;
    Use(shapes_, 1, 1, targetW, targetH, topRowFirst, premultiplied);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex2D)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

void SpriteBatch::Use(const Program& program, int textureW, int textureH, int targetW, int targetH,
                      bool topRowFirst, bool premultiplied) {
    program.program.Use();
    glUniform1i(program.premultiplied, premultiplied ? 1 : 0);
    // Pixel row 0 becomes -1 in the shader. A sign of 1 leaves it there, at GL's first row; -1
    // moves it to +1, the top of a window.
    glUniform1f(program.rowSign, topRowFirst ? 1.0f : -1.0f);
    glUniform2f(program.screenSize, static_cast<float>(targetW), static_cast<float>(targetH));
    // Flushes without a texture pass 1 x 1, which keeps the shader's division defined.
    glUniform2f(program.textureSize, static_cast<float>(textureW), static_cast<float>(textureH));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void SpriteBatch::DrawTriangles(int targetW, int targetH) {
    const Area target{static_cast<float>(targetW), static_cast<float>(targetH)};
    const std::vector<Vertex2D>& drawn =
        ClipTrianglesToArea(vertices_, target, clipped_) ? clipped_ : vertices_;
    // New storage on each flush lets the size vary and leaves data of draws still pending
    // untouched.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size() * sizeof(Vertex2D)), drawn.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawn.size()));
    glBindVertexArray(0);
    // `drawn` may refer to vertices_ itself, so the list can be emptied only after the upload and
    // the draw have used it.
    vertices_.clear();
}

} // namespace kit::gl
