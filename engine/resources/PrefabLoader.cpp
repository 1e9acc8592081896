/*
 * Builds a tree of game objects from a JSON document, depth first. BuildNode checks a node,
 * creates its object or clones an included prefab, applies the node's fields, adds its components
 * and then calls itself for the children through AddChildren. The path of names from the root
 * travels down with the recursion, so that a problem found at any level is thrown as a
 * ResourceError naming both the prefab and the object.
 */
#include "engine/resources/PrefabLoader.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceName.h"

namespace engine {
namespace {

/// Deep enough for any real object tree; stops runaway documents before the stack does.
constexpr int kMaxDepth = 64;

// A key outside this list fails the build, so a misspelt key is reported instead of silently
// ignored. A new key needs an entry here as well as code that reads it.
constexpr std::array<std::string_view, 11> kNodeKeys = {"name",     "tag",        "layer",    "active",
                                                        "position", "rotation",   "scale",    "components",
                                                        "children", "prefab",     "comment"};

bool IsNodeKey(const std::string& key) {
    for (std::string_view known : kNodeKeys)
        if (key == known) return true;
    return false;
}

// "ships/sloop" gives "sloop"; a name without a slash comes back whole.
std::string LastSegment(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

PrefabLoader::PrefabLoader(std::string prefabName, const ComponentRegistry& registry, IncludeResolver include)
    : _prefabName(std::move(prefabName)), _registry(registry), _include(std::move(include)) {}

GameObject* PrefabLoader::Build(const nlohmann::json& document) {
    if (!document.is_object()) Fail(LastSegment(_prefabName), "the document must be one JSON object (the root object)");
    return BuildNode(document, nullptr, {});
}

// Always throws, so the code after a failed check can rely on the condition it tested.
void PrefabLoader::Fail(const std::string& path, const std::string& problem) const {
    throw ResourceError(_prefabName, "object '" + path + "': " + problem);
}

GameObject* PrefabLoader::BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath) {
    // The name is worked out before the node's type is checked, so that even the error for a
    // non-object can say where it is; hence the is_object guards. The node's own name wins, then
    // the last segment of its prefab, then the fallback. A child "crane" under the root "port"
    // gets the path "port/crane".
    const std::string fallbackName = parent ? "GameObject" : LastSegment(_prefabName);
    std::string name = fallbackName;
    if (node.is_object() && node.contains("name") && node["name"].is_string())
        name = node["name"].get<std::string>();
    else if (node.is_object() && node.contains("prefab") && node["prefab"].is_string())
        name = LastSegment(node["prefab"].get<std::string>());
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    if (!node.is_object()) Fail(path, "an object must be a JSON object, not " + std::string(node.type_name()));
    // Counts the nodes on the current branch only: the decrement at the end keeps siblings from
    // adding up. An included prefab counts as one level, since its objects do not pass through
    // this recursion.
    if (++_depth > kMaxDepth) Fail(path, "objects are nested deeper than " + std::to_string(kMaxDepth));
    for (const auto& entry : node.items())
        if (!IsNodeKey(entry.key())) Fail(path, "unknown key '" + entry.key() + "'");

    // The object must exist before anything is applied to it, and fields come after cloning so
    // that the node's values override the included template's. Children come last and are parented
    // to the finished object.
    GameObject* object = CreateNode(node, parent, path);
    ApplyObjectFields(node, *object, path);
    AddComponents(node, *object, path);
    AddChildren(node, *object, path);
    --_depth;
    return object;
}

GameObject* PrefabLoader::CreateNode(const nlohmann::json& node, Transform* parent, const std::string& path) {
    const std::string name = parent ? "GameObject" : LastSegment(_prefabName);
    if (!node.contains("prefab")) return Engine::Get().CreateObject(name, parent, /*asset*/ true);

    const nlohmann::json& included = node["prefab"];
    if (!included.is_string()) Fail(path, "'prefab' must be a resource name string");
    const std::string includedName = included.get<std::string>();
    // An empty result means the name is acceptable; it is checked before the resolver sees it.
    const std::string problem = ResourceName::Problem(includedName);
    if (!problem.empty()) Fail(path, "'prefab' \"" + includedName + "\": " + problem);
    GameObject* original = nullptr;
    try {
        // The resolver must return an object or throw, as the result is dereferenced below. Its
        // ResourceError is wrapped with this prefab's name and path, so a failure deep in nested
        // includes shows the chain that led to it.
        original = _include(includedName);
    } catch (const ResourceError& error) {
        Fail(path, std::string("including it failed: ") + error.what());
    }
    // The copy keeps the included template's name unless this node names it.
    return Engine::Get().Clone(*original, parent, /*asAsset*/ true);
}

// The object's current values serve as the defaults, so a node that includes a prefab and gives
// only "position" keeps the template's rotation, scale and layer.
void PrefabLoader::ApplyObjectFields(const nlohmann::json& node, GameObject& object, const std::string& path) {
    const PrefabFields fields(node);
    try {
        if (fields.Has("name")) object.name = fields.String("name");
        if (fields.Has("tag")) object.tag = fields.String("tag");
        object.layer = fields.Int("layer", object.layer);
        object.SetActive(fields.Bool("active", object.activeSelf()));
        Transform& transform = object.transform;
        transform.localPosition = fields.Vector3("position", transform.localPosition);
        transform.localRotation = fields.Rotation("rotation", transform.localRotation);
        transform.localScale = fields.Vector3("scale", transform.localScale);
    } catch (const std::runtime_error& error) {
        Fail(path, error.what());
    }
}

void PrefabLoader::AddComponents(const nlohmann::json& node, GameObject& object, const std::string& path) {
    if (!node.contains("components")) return;
    const nlohmann::json& components = node["components"];
    if (!components.is_array()) Fail(path, "'components' must be an array");
    for (size_t i = 0; i < components.size(); ++i) {
        const nlohmann::json& entry = components[i];
        // Until the type is known, errors identify the entry by its zero-based index: the third
        // one is "component 2". Later errors use the type name.
        const std::string where = "component " + std::to_string(i);
        if (!entry.is_object()) Fail(path, where + " must be a JSON object");
        if (!entry.contains("type") || !entry["type"].is_string()) Fail(path, where + " has no \"type\" string");
        const std::string type = entry["type"].get<std::string>();
        if (!_registry.Has(type)) Fail(path, "unknown component type '" + type + "'");
        try {
            _registry.Add(type, object, PrefabFields(entry));
        } catch (const std::runtime_error& error) {
            Fail(path, "component '" + type + "': " + error.what());
        }
    }
}

void PrefabLoader::AddChildren(const nlohmann::json& node, GameObject& object, const std::string& path) {
    if (!node.contains("children")) return;
    const nlohmann::json& children = node["children"];
    if (!children.is_array()) Fail(path, "'children' must be an array");
    // Each child is attached to this object's transform, in array order, and extends this path. A
    // node without "children" ends the recursion.
    for (const nlohmann::json& child : children) BuildNode(child, &object.transform, path);
}

}  // namespace engine
