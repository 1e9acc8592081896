#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PrefabFields.h"

namespace engine {

class GameObject;

/// Maps component type names (as prefab files and data name them) to factories, so that no name
/// from a file ever loads code: a name that is not registered is an error, never a lookup.
class ComponentRegistry {
public:
    /// Adds a component of the named type to `object` and reads its fields.
    using Factory = std::function<Component*(GameObject& object, const PrefabFields& fields)>;

    static ComponentRegistry& Global();

    void Register(const std::string& typeName, Factory factory);
    /// Registers `T`, whose fields are read by `T::ReadFields(const PrefabFields&)` when it has one.
    template <class T>
    void Register(const std::string& typeName);
    bool Has(const std::string& typeName) const { return _factories.count(typeName) > 0; }
    /// Null when the name is not registered.
    Component* Add(const std::string& typeName, GameObject& object, const PrefabFields& fields) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> _factories;
};

template <class T>
concept ReadsPrefabFields = requires(T& component, const PrefabFields& fields) { component.ReadFields(fields); };

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
void ComponentRegistry::Register(const std::string& typeName) {
    Register(typeName, [](GameObject& object, const PrefabFields& fields) -> Component* {
        // A component that another one required is already there: the prefab's entry fills it in.
        T* component = static_cast<T*>(object.TakeRequiredComponent(typeid(T)));
        if (!component) component = object.AddComponent<T>();
        if constexpr (ReadsPrefabFields<T>) component->ReadFields(fields);
        return component;
    });
}

}  // namespace engine
