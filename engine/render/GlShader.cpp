/*
 * Builds a GL program from a vertex and a fragment source, then sets its uniforms by name.
 * Construction puts a dialect header before each source, compiles both stages and links them, and
 * a failure at any step throws with the driver's log. Uniform locations are looked up on first use
 * and kept for the program's life. A GL context must be current throughout, and Use must come
 * before Set.
 */
#include "engine/render/GlShader.h"

#include "engine/render/GlApi.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace engine {

namespace {

// The caller owns the returned shader object. On failure it is deleted here before the throw, and
// a log longer than 4095 characters is cut to fit.
GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log);
    }
    return shader;
}

}  // namespace

// GLSL wants the version directive ahead of any code, so `source` must not carry its own. ES has
// no default precision for sampler2DShadow, hence its line in the fragment header.
std::string GlShader::WithVersion(std::string_view source, Dialect dialect, bool fragment) {
    std::string header = dialect == Dialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
    // ES gives a fragment stage mediump ints by default and a vertex stage highp ones; a uniform that
    // both stages declare must agree, so both stages take highp for every type they use.
    if (dialect == Dialect::Es300)
        header += fragment ? "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                           : "precision highp float;\nprecision highp int;\n";
    return header + std::string(source);
}

GlShader::GlShader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, Dialect dialect) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, WithVersion(vertexSource, dialect, false), name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, WithVersion(fragmentSource, dialect, true), name);
    } catch (...) {
        // The vertex shader is a bare GL name with no owner to free it when the fragment stage
        // throws.
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Deleting an attached shader only marks it; GL frees it once the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        glDeleteProgram(_program);
        _program = 0;
        throw std::runtime_error(std::string(name) + " shader link: " + log);
    }
}

GlShader::~GlShader() {
    if (_program) glDeleteProgram(_program);
}

void GlShader::Use() const { glUseProgram(_program); }

int GlShader::Location(const char* uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    // A name the linked program does not use gives -1, which is cached too; glUniform calls
    // silently ignore that location.
    const int location = glGetUniformLocation(_program, uniform);
    _locations.emplace(uniform, location);
    return location;
}

// glUniform writes to the program in use, while the location comes from this one, so the two must
// be the same.
void GlShader::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlShader::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlShader::Set(const char* uniform, const Vec2& value) { glUniform2fv(Location(uniform), 1, glm::value_ptr(value)); }
void GlShader::Set(const char* uniform, const Vec3& value) { glUniform3fv(Location(uniform), 1, glm::value_ptr(value)); }
void GlShader::Set(const char* uniform, const Vec4& value) { glUniform4fv(Location(uniform), 1, glm::value_ptr(value)); }
void GlShader::Set(const char* uniform, const Mat4& value) {
    // GL_FALSE means no transpose, as glm already stores matrices by column.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, const Mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
