#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// A resource that is missing, badly named or malformed. The message names the resource and says
/// what is wrong: "resource 'Cargos/Barrel': not found (looked for …)".
class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& resourceName, const std::string& problem)
        : std::runtime_error("resource '" + resourceName + "': " + problem), _resourceName(resourceName) {}

    const std::string& resourceName() const { return _resourceName; }

private:
    std::string _resourceName;
};

}  // namespace engine
