/*
 * Reads typed fields out of one JSON object and reports a value of the wrong type or range as
 * JsonShapeError. Parse comes first and returns the document or a reason; a JsonRecord then wraps
 * one object of it. Each Read looks its key up with Find, converts the value and stores it,
 * leaving the field untouched when no key matches. Callers therefore set defaults before reading.
 */
#include "game/definitions/JsonRecord.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

/// Deepest nesting of arrays and objects, brackets inside strings not counted.
int NestingDepth(std::string_view text) {
    // One pass over the raw text, needing no valid JSON: [[1],{"a":[2]}] gives 3, and surplus
    // closing brackets merely take the depth below 0.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields the next character, so an escaped quote does not end the string
            // and brackets after it stay uncounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

}  // namespace

JsonRecord::JsonRecord(const Json& object) : _object(object) {
    // Arrays can be iterated too, with their indexes as keys, so other types are refused before
    // any lookup.
    if (!object.is_object()) throw JsonShapeError("expected an object, found " + std::string(object.type_name()));
}

// Folds ASCII letters only; all other bytes must match exactly.
bool JsonRecord::KeyEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The order of names is the priority: with {"worldId", "id"}, a "worldId" wins wherever it stands
// in the object. If several keys differ only in case, the last one visited is taken.
const Json* JsonRecord::Find(std::initializer_list<std::string_view> names) const {
    for (std::string_view name : names) {
        const Json* found = nullptr;
        for (const auto& [key, value] : _object.items()) {
            if (KeyEquals(key, name)) found = &value;
        }
        if (found) return found;
    }
    return nullptr;
}

int JsonRecord::ToInt(const Json& value, std::string_view name) {
    if (value.is_number_integer()) {
        // The two kinds are read separately because a large unsigned value would turn negative
        // when read as int64_t. 3000000000 reaches the range error below.
        if (value.is_number_unsigned()) {
            auto number = value.get<uint64_t>();
            if (number <= uint64_t(std::numeric_limits<int>::max())) return int(number);
        } else {
            auto number = value.get<int64_t>();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return int(number);
        }
        throw JsonShapeError(Quoted(name) + " is out of range");
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // Whole numbers written as decimals are accepted: 5.0 gives 5, and 5.5 throws. The range
        // is tested before the cast, since converting a double that does not fit an int is
        // undefined.
        if (std::isfinite(number) && number == std::floor(number) && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max())
            return int(number);
        throw JsonShapeError(Quoted(name) + " must be a whole number");
    }
    throw JsonShapeError(Quoted(name) + " must be a number, found " + std::string(value.type_name()));
}

// Integers are accepted as well. The limit is checked on the double, before narrowing: 1e39 is a
// valid double but too large for a float.
float JsonRecord::ToFloat(const Json& value, std::string_view name) {
    if (!value.is_number()) throw JsonShapeError(Quoted(name) + " must be a number, found " + std::string(value.type_name()));
    double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        throw JsonShapeError(Quoted(name) + " is out of range");
    return float(number);
}

void JsonRecord::Read(std::initializer_list<std::string_view> names, int& field) const {
    // Errors use the first name in the list, even when the value was found under a later one.
    if (const Json* value = Find(names)) field = ToInt(*value, *names.begin());
}

void JsonRecord::Read(std::initializer_list<std::string_view> names, float& field) const {
    if (const Json* value = Find(names)) field = ToFloat(*value, *names.begin());
}

void JsonRecord::Read(std::initializer_list<std::string_view> names, bool& field) const {
    const Json* value = Find(names);
    if (!value) return;
    // Nothing is converted: 1 and "true" are both errors.
    if (!value->is_boolean())
        throw JsonShapeError(Quoted(*names.begin()) + " must be true or false, found " + std::string(value->type_name()));
    field = value->get<bool>();
}

void JsonRecord::Read(std::initializer_list<std::string_view> names, std::string& field) const {
    const Json* value = Find(names);
    if (!value) return;
    // Text is the one type for which null is accepted, and it means empty; the other overloads
    // throw on it.
    if (value->is_null()) {
        field.clear();
        return;
    }
    if (!value->is_string())
        throw JsonShapeError(Quoted(*names.begin()) + " must be text, found " + std::string(value->type_name()));
    field = value->get<std::string>();
}

void JsonRecord::Read(std::initializer_list<std::string_view> names, std::vector<int>& field) const {
    const Json* value = Find(names);
    if (!value) return;
    if (!value->is_array())
        throw JsonShapeError(Quoted(*names.begin()) + " must be a list, found " + std::string(value->type_name()));
    // Collected in a local list, so a bad element throws with the field still holding its old
    // content. An empty array does replace the field.
    std::vector<int> numbers;
    numbers.reserve(value->size());
    for (const Json& element : *value) numbers.push_back(ToInt(element, *names.begin()));
    field = std::move(numbers);
}

void JsonRecord::Read(std::initializer_list<std::string_view> names, std::vector<float>& field) const {
    const Json* value = Find(names);
    if (!value) return;
    if (!value->is_array())
        throw JsonShapeError(Quoted(*names.begin()) + " must be a list, found " + std::string(value->type_name()));
    // The field changes only once every element has been converted, as in the int version.
    std::vector<float> numbers;
    numbers.reserve(value->size());
    for (const Json& element : *value) numbers.push_back(ToFloat(element, *names.begin()));
    field = std::move(numbers);
}

// Size and nesting are tested on the raw text, so an oversized or too deep document never reaches
// the parser. The reason pointer may be null, and it is written only on failure.
std::optional<Json> JsonRecord::Parse(std::string_view text, size_t maxBytes, int maxDepth, std::string* reason) {
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    if (text.size() > maxBytes) return fail("longer than " + std::to_string(maxBytes) + " bytes");
    if (NestingDepth(text) > maxDepth) return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        return fail("not valid JSON (at byte " + std::to_string(error.byte) + ")");
    } catch (const Json::exception&) {
        // The parser reports a number beyond the range of a double (1e400) as out of range.
        return fail("holds a number out of range");
    }
}

}  // namespace game
