#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A component type may list the components it needs: `using Requires = std::tuple<A, B>;`
/// Adding it adds those that are missing first.
template <class T>
concept HasRequiredComponents = requires { typename T::Requires; };

/// A scene object: name, tag, active flag, transform and components. Owned by the engine; created
/// into the active scene and destroyed with Object::Destroy.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    /// A new, active, empty object in the active scene, under `parent` if given.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    /// The first active object with this name, or null.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    explicit GameObject(std::string objectName);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Activation runs OnEnable (and Awake the first time) on the components; deactivation runs
    /// OnDisable and ends their routines.
    void SetActive(bool active);
    bool CompareTag(std::string_view otherTag) const { return tag == otherTag; }
    Scene* scene() const { return _scene; }
    /// True for a template held by the resource cache: never updated, found or drawn.
    bool isAsset() const { return _isAsset; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// Adds a component made elsewhere (the prefab loader's factories).
    Component* AddComponent(std::unique_ptr<Component> component);
    /// Destroys one component at the end of the frame.
    void RemoveComponent(Component* component) { Object::Destroy(component); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    /// Changes whenever a component is added to this object or removed from it: what was found
    /// among its components may be kept while it stays the same.
    uint64_t componentsVersion() const { return _componentsVersion; }
    /// A component of exactly this type that was added only because another required it, or null;
    /// it no longer counts as such afterwards.
    Component* TakeRequiredComponent(std::type_index type);

    Ref<GameObject> ref() { return MakeRef(this); }

    using CloneFunction = std::unique_ptr<Component> (*)(const Component&);

private:
    friend class Engine;
    friend class Transform;
    static void RegisterClone(std::type_index type, CloneFunction clone);
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& original) {
        return std::make_unique<T>(static_cast<const T&>(original));
    }
    template <class Tuple, size_t... I>
    void AddRequired(std::index_sequence<I...>);
    template <class R>
    void AddRequiredOne();
    void RefreshActiveInHierarchy();
    void CollectActivityChanges(std::vector<GameObject*>& changed);
    /// Keeps the scene and the active-in-hierarchy flag in step with a new parent.
    void OnParentChanged();
    void SetSceneRecursive(Scene* scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const;

    std::vector<std::unique_ptr<Component>> _components;
    uint64_t _componentsVersion = 0;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _isAsset = false;
    size_t _storeIndex = 0;
};

inline Transform& Component::transform() const { return _gameObject->transform; }

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

template <class Tuple, size_t... I>
void GameObject::AddRequired(std::index_sequence<I...>) {
    (AddRequiredOne<std::tuple_element_t<I, Tuple>>(), ...);
}

template <class R>
void GameObject::AddRequiredOne() {
    if (!GetComponent<R>()) AddComponent<R>()->_addedAsRequirement = true;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (HasRequiredComponents<T>) {
        using Required = typename T::Requires;
        AddRequired<Required>(std::make_index_sequence<std::tuple_size_v<Required>>{});
    }
    if constexpr (std::is_copy_constructible_v<T>) {
        RegisterClone(typeid(T), &CloneAs<T>);
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static const uint32_t typeIndex = ComponentType::IndexOf(typeid(T));
    component->_typeIndex = typeIndex;
    component->_phases = OverriddenPhasesOf<T>();
    return static_cast<T*>(AddComponent(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    // A listed component is alive: destroying one takes it off the list at once. Its life, which
    // sits in a block of its own, is not read.
    for (const auto& component : _components)
        if (auto* typed = component->template As<T>()) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components)
        if (auto* typed = component->template As<T>()) found.push_back(typed);
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& component : _components)
        if (auto* typed = component->template As<T>()) found.push_back(typed);
    for (Transform* child : transform.children()) child->gameObject().CollectInChildren(found, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // The order of CollectInChildren, stopping at the first: no list, so a script may ask every frame.
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    for (const auto& component : _components)
        if (auto* typed = component->template As<T>()) return typed;
    for (Transform* child : transform.children())
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* at = &transform; at; at = at->parent())
        if (auto* typed = at->gameObject().GetComponent<T>()) return typed;
    return nullptr;
}

}  // namespace engine
