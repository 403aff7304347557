// Compiling and linking GLSL programs.
#include "gl/ShaderProgram.h"

#include <cstdio>
#include <vector>

namespace kit::gl {

namespace {

// Compiles the two stages, links them and keeps the program's id in program_ until the destructor
// deletes it. An id of 0 marks a failed stage or the lack of a program, and is tested before
// anything is deleted. All of it, the destructor included, needs a current GL context.
GLuint CompileStage(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::vector<char> log(2048);
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "kit: shader compile failed: %s\n", log.data());
    glDeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages have been compiled by now, so errors in both get reported; whichever one
    // succeeded is deleted here.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // GL keeps an attached shader alive until its program is deleted, so this leaves the program
    // usable.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    std::vector<char> log(2048);
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "kit: shader link failed: %s\n", log.data());
    glDeleteProgram(program_);
    // Keeps the destructor from deleting the same id again.
    program_ = 0;
    return false;
}

} // namespace kit::gl
