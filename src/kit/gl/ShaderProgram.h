// A linked GLSL program built from a vertex and a fragment shader source.
#pragma once

#include <string>

#include "gl/GlApi.h"

namespace kit::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // False (with the compiler's message on stderr) when either stage fails.
    bool Build(const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace kit::gl
