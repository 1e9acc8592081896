#pragma once
// Scene math: glm vectors and quaternions, the colour type, and the scene's Euler convention.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;

/// Linear RGBA colour, each channel 0 to 1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
    /// From a 0xRRGGBB value, alpha 1.
    static constexpr Color Hex(unsigned rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

Color Lerp(const Color& from, const Color& to, float t);

/// The identity rotation (glm's default quaternion is not initialised to it).
inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation from Euler angles in degrees, applied about z first, then x, then y.
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation in the same convention, each in [0, 360).
Vec3 EulerFromQuat(const Quat& rotation);
/// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
