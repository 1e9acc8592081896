#pragma once
#include <string_view>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Collision;
class Collider;
class GameObject;
class Transform;

/// Behaviour attached to a scene object. Every hook is optional; the frame calls them in the
/// order written down in docs/architecture.md. A component is copied field by field when its object
/// is instantiated, so a copyable component needs no code to be cloned.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other)
        : Object(other), _enabled(other._enabled), _typeIndex(other._typeIndex), _phases(other._phases) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    /// Another component of the same object (see GameObject::GetComponent).
    template <class T>
    T* GetComponent() const;
    bool CompareTag(std::string_view tag) const;
    /// This component as a `T` (its exact type or a base of it), or null; no RTTI once asked.
    template <class T>
    T* As() {
        return ComponentType::As<T>(this, _typeIndex);
    }

    /// Whether this component's type overrides any of the hooks of `phases` (ComponentPhase bits).
    bool Overrides(uint8_t phases) const { return (_phases & phases) != 0; }

    bool enabled() const { return _enabled; }
    /// Enabling or disabling runs OnEnable or OnDisable when the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Start has run.
    bool hasStarted() const { return _started; }

    /// Starts a routine now: it runs until its first wait before this returns. It ends when it
    /// returns, when stopped, or when this component is destroyed or its object deactivated.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationQuit() {}
    /// The application may end without another call (a browser tab hidden or closed) or go on:
    /// save what OnApplicationQuit would save, and keep running.
    virtual void OnApplicationSuspend() {}
    /// Immediate-mode pass for developer tools, drawn with the developer UI.
    virtual void OnGUI() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    uint32_t _typeIndex = ComponentType::kUnknown;
    uint8_t _phases = ComponentPhase::kAll;  // the frame hooks this type overrides
    bool _awoken = false;
    bool _started = false;
    bool _enableNotified = false;  // OnEnable ran and OnDisable has not.
    bool _startQueued = false;
    bool _addedAsRequirement = false;
};

/// The hooks of ComponentPhase that `T` (or a class between it and Component) overrides: a hook that
/// is only inherited has Component's member type.
template <class T>
constexpr uint8_t OverriddenPhasesOf() {
    uint8_t phases = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) phases |= ComponentPhase::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= ComponentPhase::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= ComponentPhase::kLateUpdate;
    using CollisionHook = void (Component::*)(Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
        phases |= ComponentPhase::kCollision;
    using TriggerHook = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
        phases |= ComponentPhase::kTrigger;
    return phases;
}

}  // namespace engine

// Component::GetComponent is defined with GameObject; including it here makes the template visible
// wherever a component is used, so no translation unit is left with an undefined instantiation.
#include "engine/core/GameObject.h"
