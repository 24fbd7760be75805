#pragma once
// A linked GLSL program. Sources are written once in GLSL ES 3.00 and get the version line of the
// context: "#version 300 es" with high precision on OpenGL ES, "#version 330 core" on desktop GL.

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace mm::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (compiler log logged) on failure.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles);
    void Use() const { glUseProgram(program_); }
    // Location of a uniform (-1 when the compiler dropped it); looked up once.
    GLint Uniform(const char* name);
    GLuint id() const { return program_; }

private:
    GLuint Compile(GLenum stage, std::string_view body, bool gles);

    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace mm::render
