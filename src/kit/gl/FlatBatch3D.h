// Unlit 3D lines and triangles in one colour each, drawn in one call per flush.
#pragma once

#include <cstdint>
#include <vector>

#include "gl/GlApi.h"
#include "gl/ShaderProgram.h"
#include "kit.h"

namespace kit::gl {

struct Vertex3D {
    float x = 0, y = 0, z = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

class FlatBatch3D {
public:
    FlatBatch3D() = default;
    FlatBatch3D(const FlatBatch3D&) = delete;
    FlatBatch3D& operator=(const FlatBatch3D&) = delete;
    ~FlatBatch3D();

    bool Init();
    void Add(const Vertex3D& vertex) { vertices_.push_back(vertex); }
    bool Empty() const { return vertices_.empty(); }
    size_t Size() const { return vertices_.size(); }
    // `primitive` is GL_LINES or GL_TRIANGLES; `viewProjection` is row-vector (v * M).
    void Flush(GLenum primitive, const Matrix& viewProjection);

private:
    ShaderProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLint viewProjection_ = -1;
    std::vector<Vertex3D> vertices_;
};

} // namespace kit::gl
