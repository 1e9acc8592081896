#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A resource that is missing, badly named or malformed. The message names the resource and says
/// what is wrong: "resource 'Props/Barrel': not found (looked for …)". Bytes of the message that are
/// not printable ASCII appear as \xNN, so a hostile name cannot garble or cut the message.
class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& resourceName, const std::string& problem);

    /// The name exactly as it was given.
    const std::string& resourceName() const { return _resourceName; }

    /// `text` with every byte outside printable ASCII written as \xNN.
    static std::string Printable(std::string_view text);

private:
    std::string _resourceName;
};

}  // namespace engine
