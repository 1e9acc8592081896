/*
 * Switches a component on and off, pairing OnEnable with OnDisable, and passes its routines to the
 * engine's one scheduler with the component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

bool Component::CompareTag(std::string_view tag) const { return _gameObject && _gameObject->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, so a change made before Awake or on an inactive object is kept,
    // but runs no hook here.
    if (!_gameObject || !_gameObject->activeInHierarchy() || !_awoken) return;
    if (enabled && !_enableNotified) {
        // Set before the hook runs, so that a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        _enableNotified = true;
        OnEnable();
    } else if (!enabled && _enableNotified) {
        _enableNotified = false;
        OnDisable();
    }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    return Engine::Get().coroutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle routine) { Engine::Get().coroutines().Stop(routine); }

void Component::StopAllCoroutines() { Engine::Get().coroutines().StopAllOf(*this); }

}  // namespace engine
