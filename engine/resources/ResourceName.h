#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The rule for resource names that come from data ("Props/Barrel", "Definitions/levels"):
/// segments of letters, digits, '_' and '-', joined by single '/'. No dots, so no "..", no
/// extension and no way out of the resource folder; no leading or trailing '/', no empty segment.
class ResourceName {
public:
    /// Empty when `name` is a valid resource name, otherwise what is wrong with it.
    static std::string Problem(std::string_view name);
    static bool IsValid(std::string_view name) { return Problem(name).empty(); }
    /// Throws ResourceError naming `name` and its problem when it is not valid.
    static void Check(std::string_view name);

    /// The longest name accepted, in bytes.
    static constexpr size_t kMaxLength = 200;
};

}  // namespace engine
