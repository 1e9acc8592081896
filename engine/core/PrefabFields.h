#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// The fields of one component as a prefab file gives them (a JSON object). Getters return the
/// fallback when a field is absent and throw std::runtime_error naming the field when it has the
/// wrong type, so a malformed prefab is an error that says what is wrong.
class PrefabFields {
public:
    explicit PrefabFields(const nlohmann::json& fields) : _fields(fields) {}

    bool Has(std::string_view name) const { return _fields.is_object() && _fields.contains(name); }
    float Float(std::string_view name, float fallback) const;
    int Int(std::string_view name, int fallback) const;
    bool Bool(std::string_view name, bool fallback) const;
    std::string String(std::string_view name, std::string fallback = {}) const;
    /// [x, y, z]
    Vec3 Vector3(std::string_view name, Vec3 fallback) const;
    Vec2 Vector2(std::string_view name, Vec2 fallback) const;
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0 to 1.
    engine::Color Color(std::string_view name, engine::Color fallback) const;
    /// Euler angles in degrees, [x, y, z].
    Quat Rotation(std::string_view name, Quat fallback) const;
    const nlohmann::json& Raw(std::string_view name) const;
    const nlohmann::json& json() const { return _fields; }

private:
    const nlohmann::json& Field(std::string_view name) const;
    [[noreturn]] void WrongType(std::string_view name, std::string_view expected) const;
    const nlohmann::json& _fields;
};

}  // namespace engine
