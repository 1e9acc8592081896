#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

/// A linked GLSL program. Sources are written in the common subset of GLSL 3.30 core and GLSL ES
/// 3.00 without a version line; the version line (and ES's precision) is prepended here, so the
/// same text serves the desktop and a phone.
class GlShader {
public:
    enum class Dialect { Desktop330, Es300 };

    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    GlShader(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             Dialect dialect = Dialect::Desktop330);
    ~GlShader();
    GlShader(const GlShader&) = delete;

    static std::string WithVersion(std::string_view source, Dialect dialect, bool fragment);

    void Use() const;
    /// −1 when the program has no such (active) uniform.
    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const Vec2& value);
    void Set(const char* uniform, const Vec3& value);
    void Set(const char* uniform, const Vec4& value);
    void Set(const char* uniform, const Color& value) { Set(uniform, Vec4(value.r, value.g, value.b, value.a)); }
    void Set(const char* uniform, const Mat4& value);
    void Set(const char* uniform, const Mat3& value);
    unsigned program() const { return _program; }

private:
    unsigned _program = 0;
    std::unordered_map<std::string, int> _locations;
};

}  // namespace engine
