#pragma once
#include <concepts>

#include "engine/core/Math.h"

namespace engine {

/// How a tweenable value type is packed into the four lanes a tween interpolates. Unused lanes are 0.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static Vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vec4& v) { return v.x; }
};

template <>
struct TweenValue<Vec2> {
    static Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vec2 Unpack(const Vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<Vec3> {
    static Vec4 Pack(const Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static Vec3 Unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct TweenValue<Vec4> {
    static Vec4 Pack(const Vec4& v) { return v; }
    static Vec4 Unpack(const Vec4& v) { return v; }
};

template <>
struct TweenValue<Color> {
    static Vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

/// float, Vec2, Vec3, Vec4 and Color.
template <class T>
concept Tweenable = requires(const T& value, const Vec4& packed) {
    { TweenValue<T>::Pack(value) } -> std::same_as<Vec4>;
    { TweenValue<T>::Unpack(packed) } -> std::convertible_to<T>;
};

}  // namespace engine
