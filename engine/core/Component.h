#pragma once
#include <string_view>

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
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    /// Another component of the same object (see GameObject::GetComponent).
    template <class T>
    T* GetComponent() const;
    bool CompareTag(std::string_view tag) const;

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
    /// Immediate-mode pass for developer tools, drawn with the developer UI.
    virtual void OnGUI() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableNotified = false;  // OnEnable ran and OnDisable has not.
    bool _startQueued = false;
    bool _addedAsRequirement = false;
};

}  // namespace engine

// Component::GetComponent is defined with GameObject; including it here makes the template visible
// wherever a component is used, so no translation unit is left with an undefined instantiation.
#include "engine/core/GameObject.h"
