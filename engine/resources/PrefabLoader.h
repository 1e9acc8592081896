#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class ComponentRegistry;
class GameObject;
class Transform;

/// Builds a prefab template (a tree of engine asset objects) from its JSON document; the format is
/// in docs/resources.md. Errors throw ResourceError naming the prefab, the object path
/// ("Boat/Body/Top") and what is wrong there.
class PrefabLoader {
public:
    /// The template of an included prefab ("prefab": "Props/Barrel"); throws ResourceError.
    using IncludeResolver = std::function<GameObject*(const std::string& prefabName)>;

    PrefabLoader(std::string prefabName, const ComponentRegistry& registry, IncludeResolver include);

    /// The root of the new template. On error, the objects built so far stay inert assets.
    GameObject* Build(const nlohmann::json& document);

private:
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
    GameObject* CreateNode(const nlohmann::json& node, Transform* parent, const std::string& path);
    void ApplyObjectFields(const nlohmann::json& node, GameObject& object, const std::string& path);
    void AddComponents(const nlohmann::json& node, GameObject& object, const std::string& path);
    void AddChildren(const nlohmann::json& node, GameObject& object, const std::string& path);
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const;

    std::string _prefabName;
    const ComponentRegistry& _registry;
    IncludeResolver _include;
    int _depth = 0;
};

}  // namespace engine
