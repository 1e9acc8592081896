#pragma once
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

/// Parsed JSON keeps its members in document order, so "the last of two equal keys wins" is the
/// order the writer of the file saw.
using Json = nlohmann::ordered_json;

/// A value of the wrong JSON type or out of range for its field.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads one JSON object the way the game's records are read: keys match without regard to letter
/// case, unknown keys are ignored, a missing key leaves the field as it was. A field may have
/// several accepted names; the first name that is present wins (field names before aliases), and
/// of two members that match one name the later wins.
class JsonRecord {
public:
    /// `object` must outlive the record. Throws JsonShapeError when it is not an object.
    explicit JsonRecord(const Json& object);

    /// The member for the first of `names` present, or null when none is.
    const Json* Find(std::initializer_list<std::string_view> names) const;

    // Each reader leaves `field` unchanged when no name is present and throws JsonShapeError on a
    // value of the wrong type. Integers must be whole numbers within the range of int.
    void Read(std::initializer_list<std::string_view> names, int& field) const;
    void Read(std::initializer_list<std::string_view> names, float& field) const;
    void Read(std::initializer_list<std::string_view> names, bool& field) const;
    /// JSON null reads as empty text.
    void Read(std::initializer_list<std::string_view> names, std::string& field) const;
    void Read(std::initializer_list<std::string_view> names, std::vector<int>& field) const;
    void Read(std::initializer_list<std::string_view> names, std::vector<float>& field) const;

    static int ToInt(const Json& value, std::string_view name);
    static float ToFloat(const Json& value, std::string_view name);
    static bool KeyEquals(std::string_view a, std::string_view b);

    /// Parses a whole document, refusing texts longer than `maxBytes` or nested deeper than
    /// `maxDepth` before the parser sees them. The reason is set when nothing is returned.
    static std::optional<Json> Parse(std::string_view text, size_t maxBytes, int maxDepth, std::string* reason);

private:
    const Json& _object;
};

}  // namespace game
