// Unlit 3D geometry: debris triangles, grid lines.
#include "gl/FlatBatch3D.h"

#include <cstddef>
#include <string>

#include "gl/ClipSpace.h"

namespace kit::gl {

namespace {

// Collects coloured vertices on the CPU and draws them unlit in a single call. Init builds the
// shader and records the vertex layout in a vertex array; Flush uploads what has been added, draws
// it and empties the batch. Init must succeed before a flush with vertices in it, and both need
// the GL context to be current.
const char* kVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = ToTargetClip(uViewProjection * vec4(aPosition, 1.0));
    vColor = aColor;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace

FlatBatch3D::~FlatBatch3D() {
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool FlatBatch3D::Init() {
    // The version directive has to come first in GLSL, and ToTargetClip must be defined before the
    // main function that calls it.
    const std::string vertexSource = std::string("#version 330 core\n") + kToTargetClip + kVertexMain;
    if (!program_.Build(vertexSource.c_str(), kFragmentShader)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex3D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, x)));
    glEnableVertexAttribArray(1);
    // Normalizing maps colour bytes 0..255 to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex3D, r)));
    glBindVertexArray(0);
    return true;
}

void FlatBatch3D::Flush(GLenum primitive, const Matrix& viewProjection) {
    if (vertices_.empty()) return;
    program_.Use();
    // GLSL reads the row-major array as the transpose, which turns v * M into M^T * v.
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection.m[0][0]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Each flush replaces the buffer's whole store, so batches may differ in size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex3D)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(primitive, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Clearing keeps the vector's capacity, so later batches of similar size need no new
    // allocation.
    vertices_.clear();
}

} // namespace kit::gl
