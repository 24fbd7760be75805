/*
 * Builds a GL program from a vertex and a fragment body and remembers its uniform locations. Build
 * puts the header for the context before each body through Compile, links the two shaders and
 * keeps only the program. It has to succeed before Use and Uniform are of use, and a GL context
 * must be current for all of it, the destructor included.
 */
#include "host/render/gl/GlProgram.h"

#include <vector>

#include "host/Log.h"

namespace mm::render {
namespace {
constexpr const char* EsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
constexpr const char* DesktopHeader = "#version 330 core\n";
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GLuint GlProgram::Compile(GLenum stage, std::string_view body, bool gles) {
    // The version line has to come before everything else in the source, so bodies must not bring
    // their own.
    const std::string source = std::string(gles ? EsHeader : DesktopHeader) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing zero. With no log the buffer still holds one zero
        // byte, so log.data() is a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("shader " + name_ + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      bool gles) {
    // Set before compiling, because Compile puts the name in its error message.
    name_ = std::string(name);
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, gles);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, gles);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("shader " + name_ + " does not link: " + log.data());
        glDeleteProgram(program_);
        // Back to 0, so that the destructor does not delete the name a second time.
        program_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    // A location of -1 is stored as well, so a missing uniform is not asked for again.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace mm::render
