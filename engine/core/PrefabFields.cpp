/*
 * Reads typed values from a component's JSON and reports a bad one by field name. The typed
 * getters share one path: Has decides whether the fallback applies, Field fetches the value, a
 * type check follows, and WrongType throws if it fails. Only an absent field gives the fallback;
 * one that is present but null is an error. PrefabFields keeps a reference to the JSON, which must
 * outlive it.
 */
#include "engine/core/PrefabFields.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// A static value, so that Field can return a reference even when the name is absent.
const nlohmann::json& NullJson() {
    static const nlohmann::json null;
    return null;
}

// Both size bounds are inclusive. Checking each element here lets the getters convert them without
// the JSON library throwing its own error, which would not name the field.
bool IsNumberArray(const nlohmann::json& value, size_t minSize, size_t maxSize) {
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return false;
    for (const auto& element : value)
        if (!element.is_number()) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(const std::string& text, engine::Color& color) {
    // The length check makes the indexing below valid: 7 or 9 characters leave whole pairs of
    // digits after the '#'.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // Two digits make one byte, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502. With
        // only six digits the fourth channel keeps its 1.
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written only once every digit has parsed, so a failed call leaves the caller's colour
    // unchanged.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

const nlohmann::json& PrefabFields::Field(std::string_view name) const {
    // Has is also false when the JSON is not an object, so the lookup below runs only on an object
    // that contains the name.
    if (!Has(name)) return NullJson();
    return _fields.find(name).value();
}

const nlohmann::json& PrefabFields::Raw(std::string_view name) const { return Field(name); }

// Never returns: the getters rely on the throw and read the value right after their check without
// a branch of their own.
void PrefabFields::WrongType(std::string_view name, std::string_view expected) const {
    constexpr size_t kShownLength = 60;  // enough to recognise the value, short enough for one line
    std::string shown = Field(name).dump();
    if (shown.size() > kShownLength) shown = shown.substr(0, kShownLength) + "...";
    throw std::runtime_error("field '" + std::string(name) + "' must be " + std::string(expected) + ", not " + shown);
}

float PrefabFields::Float(std::string_view name, float fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!value.is_number()) WrongType(name, "a number");
    return value.get<float>();
}

int PrefabFields::Int(std::string_view name, int fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!value.is_number()) WrongType(name, "a whole number");
    // A whole number written as 3.0 is still a whole number.
    const double number = value.get<double>();
    const bool whole = std::floor(number) == number;
    // Compared as a double, which holds every int exactly, before the cast: converting an
    // out-of-range double to int is undefined. 3000000000 is whole but fails here.
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    if (!whole || !fits) WrongType(name, "a whole number");
    return static_cast<int>(number);
}

bool PrefabFields::Bool(std::string_view name, bool fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!value.is_boolean()) WrongType(name, "true or false");
    return value.get<bool>();
}

std::string PrefabFields::String(std::string_view name, std::string fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!value.is_string()) WrongType(name, "a string");
    return value.get<std::string>();
}

Vec3 PrefabFields::Vector3(std::string_view name, Vec3 fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!IsNumberArray(value, 3, 3)) WrongType(name, "an array of 3 numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

Vec2 PrefabFields::Vector2(std::string_view name, Vec2 fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!IsNumberArray(value, 2, 2)) WrongType(name, "an array of 2 numbers");
    return {value[0].get<float>(), value[1].get<float>()};
}

engine::Color PrefabFields::Color(std::string_view name, engine::Color fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    constexpr std::string_view expected = "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] with channels 0 to 1";
    engine::Color color;
    if (value.is_string()) {
        if (!ParseHexColor(value.get<std::string>(), color)) WrongType(name, expected);
        return color;
    }
    if (!IsNumberArray(value, 3, 4)) WrongType(name, expected);
    // Alpha starts at 1 and keeps that value when the array has only three elements.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        channels[i] = value[i].get<float>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) WrongType(name, expected);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Quat PrefabFields::Rotation(std::string_view name, Quat fallback) const {
    if (!Has(name)) return fallback;
    const nlohmann::json& value = Field(name);
    if (!IsNumberArray(value, 3, 3)) WrongType(name, "Euler angles in degrees, [x, y, z]");
    return QuatFromEuler({value[0].get<float>(), value[1].get<float>(), value[2].get<float>()});
}

}  // namespace engine
