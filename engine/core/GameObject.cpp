/*
 * Finds objects, attaches components and works out which objects are active. Storage and hooks
 * belong to the engine: new components go to RegisterComponent, and activity changes go to
 * ActivateComponents or DeactivateComponents after the flags of the affected subtree are set. The
 * table of clone functions kept here is what the engine's CloneTree uses to copy components.
 */
#include "engine/core/GameObject.h"

#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {
namespace {

std::unordered_map<std::type_index, GameObject::CloneFunction>& CloneFunctions() {
    // Built on first use, so types can register from static initializers in other files whatever
    // order those run in.
    static std::unordered_map<std::type_index, GameObject::CloneFunction> functions;
    return functions;
}

}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

// The object's own fields are read before its life, which sits in a block of its own.
GameObject* GameObject::Find(std::string_view name) {
    for (const auto& object : Engine::Get().objects())
        if (object && object->_activeInHierarchy && object->name == name && object->IsAlive()) return object.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& object : Engine::Get().objects())
        if (object && object->_activeInHierarchy && object->tag == tag && object->IsAlive()) return object.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& object : Engine::Get().objects())
        if (object && object->_activeInHierarchy && object->tag == tag && object->IsAlive()) found.push_back(object.get());
    return found;
}

// emplace keeps an existing entry, so the first function registered for a type stays.
void GameObject::RegisterClone(std::type_index type, CloneFunction clone) { CloneFunctions().emplace(type, clone); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* added = component.get();
    // Owner, type and list entry must be in place before RegisterComponent, which may run Awake
    // and OnEnable before it returns.
    added->_gameObject = this;
    if (added->_typeIndex == ComponentType::kUnknown) added->_typeIndex = ComponentType::IndexOf(typeid(*added));
    _components.push_back(std::move(component));
    ++_componentsVersion;
    if (!_isAsset) Engine::Get().RegisterComponent(*added);
    return added;
}

Component* GameObject::TakeRequiredComponent(std::type_index type) {
    for (const auto& component : _components) {
        const Component& held = *component;
        // Matches the exact type, not a base. Clearing the flag means each automatically added
        // component is handed over once; a further request gets the next one or null.
        if (held._addedAsRequirement && std::type_index(typeid(held)) == type) {
            component->_addedAsRequirement = false;
            return component.get();
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Flags of the whole subtree first, so that OnEnable and OnDisable see their children as
    // they now are; then the hooks, a parent's before its children's.
    std::vector<GameObject*> changed;
    CollectActivityChanges(changed);
    // The list was fixed before any hook ran, but the flag is read at each object's turn, so a
    // change made by an earlier hook decides which call it gets.
    for (GameObject* object : changed) {
        if (object->_activeInHierarchy)
            Engine::Get().ActivateComponents(*object);
        else
            Engine::Get().DeactivateComponents(*object);
    }
}

void GameObject::CollectActivityChanges(std::vector<GameObject*>& changed) {
    const Transform* parent = transform.parent();
    const bool parentActive = parent ? parent->gameObject()._activeInHierarchy : true;
    const bool nowActive = _activeSelf && parentActive && !_isAsset;
    // If this object's state stays the same, nothing below it changes either, so the walk stops.
    // Switching on a child of an inactive parent ends here with no hooks.
    if (nowActive == _activeInHierarchy) return;
    _activeInHierarchy = nowActive;
    changed.push_back(this);
    for (Transform* child : transform.children()) child->gameObject().CollectActivityChanges(changed);
}

void GameObject::OnParentChanged() {
    // An object detached to the root keeps the scene it had. The scene is set before the refresh
    // so that hooks see the new one.
    if (const Transform* parent = transform.parent()) SetSceneRecursive(parent->gameObject()._scene);
    RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* newScene) {
    _scene = newScene;
    for (Transform* child : transform.children()) child->gameObject().SetSceneRecursive(newScene);
}

std::unique_ptr<Component> CloneComponent(const Component& original) {
    auto it = CloneFunctions().find(typeid(original));
    // Looks up the dynamic type. Null means no function is registered, and CloneTree turns that
    // into an exception.
    return it == CloneFunctions().end() ? nullptr : it->second(original);
}

}  // namespace engine
