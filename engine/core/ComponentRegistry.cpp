/*
 * Keeps one factory per type name in a shared registry and builds a component by calling the
 * factory found under its name.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    _factories[typeName] = std::move(factory);
}

Component* ComponentRegistry::Add(const std::string& typeName, GameObject& object, const PrefabFields& fields) const {
    auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : it->second(object, fields);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& entry : _factories) names.push_back(entry.first);
    return names;
}

}  // namespace engine
