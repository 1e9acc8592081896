/*
 * Keeps the objects and components of the running engine and drives them through each frame. Step
 * fixes the order: input, clocks, pending starts, fixed steps, updates, routines, late updates,
 * rendering, then deferred destroys. Objects own their components, while the hook lists hold raw
 * pointers, so a destroy nulls those entries at once and CompactStores closes the gaps when no
 * loop is walking them. The constructor publishes the instance that Get returns, so an engine must
 * exist before GameObject::Create is used.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

std::unique_ptr<Component> CloneComponent(const Component& original);

namespace {

// Set by the constructor and cleared as the destructor's last step, so OnDestroy hooks that run
// during teardown can still call Get.
Engine* g_running = nullptr;

/// Real time that follows the frames: headless runs are repeatable.
class SimulatedRealTime final : public RealTimeSource {
public:
    explicit SimulatedRealTime(const Clock& clock) : _clock(clock) {}
    double Now() override { return _clock.unscaledTime; }

private:
    const Clock& _clock;
};

}  // namespace

// _clock is declared before _coroutines, so it already exists when the scheduler takes its
// reference. The throw comes before g_running is touched, which leaves the running engine
// published.
Engine::Engine(EngineConfig config) : _config(std::move(config)), _coroutines(std::make_unique<CoroutineScheduler>(_clock)) {
    if (g_running) throw std::logic_error("Engine: another engine is already running");
    g_running = this;
    _clock.fixedDeltaTime = _config.fixedDeltaTime;
    if (!_config.realTime) _config.realTime = std::make_shared<SimulatedRealTime>(_clock);
    // Subtracted in AdvanceClocks, so the clock's real time counts from here whatever zero point
    // the source uses.
    _clock.realTimeAtStart = _config.realTime->Now();
    Random::InitState(_config.seed);
    _components.reserve(4096);
    _fixedUpdaters.reserve(1024);
    _updaters.reserve(1024);
    _lateUpdaters.reserve(1024);
    _pendingStarts.reserve(256);
    _pendingDestroys.reserve(256);
    _dueDestroys.reserve(256);
}

Engine::~Engine() {
    Quit();
    // Objects first (their OnDestroy may still use systems), then the systems.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i] && _objects[i]->IsAlive() && !_objects[i]->transform.parent()) DestroyObjectNow(*_objects[i]);
    _objects.clear();
    _deadObjects.clear();
    // Templates were not woken by the engine, so no OnDestroy is due for them; they are only
    // marked and freed.
    for (auto& asset : _assets) asset->MarkDestroyed();
    _assets.clear();
    // Goes after the objects, because destroying a component calls StopAllOf on the scheduler.
    _coroutines.reset();
    _systems.clear();
    g_running = nullptr;
}

Engine& Engine::Get() {
    if (!g_running) throw std::logic_error("Engine: no engine is running");
    return *g_running;
}

bool Engine::IsRunning() { return g_running != nullptr; }

void Engine::SetScreenSize(int width, int height) {
    _config.screenWidth = width;
    _config.screenHeight = height;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent, bool asset) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->_isAsset = asset;
    if (asset) {
        // Agrees with CollectActivityChanges, where an asset never counts as active, so SetActive
        // on a template runs no hooks.
        raw->_activeInHierarchy = false;
        _assets.push_back(std::move(object));
    } else {
        raw->_scene = _scenes.activeScene();
        // The object's position in _objects, which lets DestroyObjectNow find its entry without a
        // search. CompactStores renumbers it.
        raw->_storeIndex = _objects.size();
        _objects.push_back(std::move(object));
    }
    if (parent) raw->transform.SetParent(parent, false);
    return raw;
}

void Engine::StoreComponent(Component& component) {
    _components.push_back(&component);
    if (component._phases & ComponentPhase::kFixedUpdate) _fixedUpdaters.push_back(&component);
    if (component._phases & ComponentPhase::kUpdate) _updaters.push_back(&component);
    if (component._phases & ComponentPhase::kLateUpdate) _lateUpdaters.push_back(&component);
}

// On an inactive owner the component is only stored; ActivateComponents wakes it later. Each flag
// is set before its hook runs, so a hook that toggles the object does not get the same call twice.
void Engine::RegisterComponent(Component& component) {
    StoreComponent(component);
    GameObject& owner = *component._gameObject;
    if (!owner.activeInHierarchy()) return;
    component._awoken = true;
    component.Awake();
    // Everything is checked again because Awake may have destroyed or disabled the component, or
    // deactivated and reactivated the owner, in which case OnEnable has already been sent.
    if (component.IsAlive() && component._enabled && owner.activeInHierarchy() && !component._enableNotified) {
        component._enableNotified = true;
        component.OnEnable();
    }
    if (!component._startQueued) {
        component._startQueued = true;
        _pendingStarts.push_back(&component);
    }
}

void Engine::ActivateComponents(GameObject& object) {
    // Goes by index and reads the size each turn, since Awake or OnEnable may add components to
    // this same object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (!component.IsAlive()) continue;
        if (!component._awoken) {
            component._awoken = true;
            component.Awake();
        }
        if (component._enabled && !component._enableNotified && object.activeInHierarchy()) {
            component._enableNotified = true;
            component.OnEnable();
        }
        // The flag stays set once Start has run, so switching an object off and on sends OnEnable
        // again but not Start. RunPendingStarts clears it only for a component it had to skip.
        if (!component._startQueued) {
            component._startQueued = true;
            _pendingStarts.push_back(&component);
        }
    }
}

void Engine::DeactivateComponents(GameObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        // OnDisable answers only an OnEnable that was sent. A component that was disabled on its
        // own gets no hook, but its routines are stopped all the same.
        if (component._enableNotified) {
            component._enableNotified = false;
            component.OnDisable();
        }
        _coroutines->StopAllOf(component);
    }
}

void Engine::ScheduleDestroy(Object& object, float delaySeconds) {
    // The deadline is in game time, so a delay stretches when time is slowed: at time 10, a delay
    // of 2 falls due at 12. A negative delay counts as zero. The reference carries the object's
    // life, so a target destroyed earlier is noticed.
    _pendingDestroys.push_back({Ref<Object>(&object, object.Life()), _clock.time + std::max(0.0f, delaySeconds)});
}

void Engine::DestroyImmediate(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object))
        DestroyObjectNow(*gameObject);
    else if (auto* component = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*component);
}

// The hooks run while the component is still alive and attached, so they can use its owner and
// siblings. OnDestroy is sent only to a component that had its Awake.
void Engine::DestroyComponentNow(Component& component) {
    if (!component.IsAlive()) return;
    if (component._enableNotified) {
        component._enableNotified = false;
        component.OnDisable();
    }
    if (component._awoken) component.OnDestroy();
    _coroutines->StopAllOf(component);
    component.MarkDestroyed();
    _componentsDirty = true;
    GameObject* owner = component._gameObject;
    auto& list = owner->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    // Holds the component until this method returns, so it is freed only after it has left its
    // owner's list and the pointer lists below.
    std::unique_ptr<Component> keep;
    if (it != list.end()) {
        keep = std::move(*it);
        list.erase(it);
        ++owner->_componentsVersion;
    }
    // Entries are nulled, not erased, because a hook loop may be walking the list. If the hook at
    // index 5 destroyed the entry at index 3, erasing would move entry 6 to 5 and the loop would
    // skip it.
    for (auto* store : {&_components, &_fixedUpdaters, &_updaters, &_lateUpdaters})
        std::replace(store->begin(), store->end(), &component, static_cast<Component*>(nullptr));
    std::replace(_pendingStarts.begin(), _pendingStarts.end(), &component, static_cast<Component*>(nullptr));
}

// Both loops end because each call takes its entry off the list: a child through DetachFromParent,
// a component through the erase in DestroyComponentNow.
void Engine::DestroyObjectNow(GameObject& object) {
    if (!object.IsAlive() || object._isAsset) return;
    // Children go first, so that nothing outlives what holds it.
    while (!object.transform.children().empty()) DestroyObjectNow(object.transform.children().back()->gameObject());
    while (!object._components.empty()) DestroyComponentNow(*object._components.back());
    object.transform.DetachFromParent();
    object.MarkDestroyed();
    const size_t index = object._storeIndex;
    if (index < _objects.size() && _objects[index].get() == &object) {
        // Order of creation is kept (Find returns the first match): mark now, compact at frame end.
        _objects[index]->_scene = nullptr;
        // Ownership moves here and the memory stays until CompactStores, so pointers held by hooks
        // or loops further up the stack can still be asked whether the object is alive.
        _deadObjects.push_back(std::move(_objects[index]));
        _objectsDirty = true;
    }
}

void Engine::CompactStores() {
    if (_componentsDirty) {
        for (auto* store : {&_components, &_fixedUpdaters, &_updaters, &_lateUpdaters}) std::erase(*store, nullptr);
        _componentsDirty = false;
    }
    if (_objectsDirty) {
        std::erase(_objects, nullptr);
        // Erasing shifts later objects down, so their indexes are rewritten: with A, null, C, the
        // index of C goes from 2 to 1.
        for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_storeIndex = i;
        _deadObjects.clear();
        _objectsDirty = false;
    }
}

// Copies the object and its subtree without running any component hook; Clone wakes the result.
// Each copy is added to `created` before its children are visited, which gives Clone its
// parent-first order.
GameObject* Engine::CloneTree(const GameObject& original, Transform* parent, bool asAsset,
                              std::vector<GameObject*>& created) {
    GameObject* copy = CreateObject(original.name, nullptr, asAsset);
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->_activeSelf = original._activeSelf;
    copy->_activeInHierarchy = false;  // woken once the whole tree exists
    copy->transform.localPosition = original.transform.localPosition;
    copy->transform.localRotation = original.transform.localRotation;
    copy->transform.localScale = original.transform.localScale;
    if (parent) {
        // The link is written directly instead of through SetParent, so the local pose copied
        // above stays as it is and the copy remains inactive.
        copy->transform._parent = parent;
        parent->_children.push_back(&copy->transform);
        if (!asAsset) copy->_scene = parent->gameObject()._scene;
    }
    for (const auto& component : original._components) {
        if (!component->IsAlive()) continue;
        std::unique_ptr<Component> clone = CloneComponent(*component);
        if (!clone) throw std::logic_error("Instantiate: a component of '" + original.name + "' cannot be copied");
        clone->_gameObject = copy;
        // The copy's component counts as added in its own right, so TakeRequiredComponent will not
        // hand it out.
        clone->_addedAsRequirement = false;
        const Component& cloned = *clone;
        if (cloned._typeIndex == ComponentType::kUnknown) clone->_typeIndex = ComponentType::IndexOf(typeid(cloned));
        copy->_components.push_back(std::move(clone));
        ++copy->_componentsVersion;
    }
    created.push_back(copy);
    for (const Transform* child : original.transform.children())
        CloneTree(child->gameObject(), &copy->transform, asAsset, created);
    return copy;
}

GameObject* Engine::Clone(const GameObject& original, Transform* parent, bool asAsset, const Vec3* position,
                          const Quat* rotation) {
    std::vector<GameObject*> created;
    GameObject* root = CloneTree(original, parent, asAsset, created);
    if (position) root->transform.SetPosition(*position);
    if (rotation) root->transform.SetRotation(*rotation);
    if (asAsset) return root;
    // Wake the copy as a whole: every component exists before the first Awake.
    // Parents come before their children in `created`.
    for (GameObject* object : created) {
        const Transform* up = object->transform.parent();
        // An active grandchild under a child that is switched off comes out inactive, because the
        // child's flag was settled first.
        object->_activeInHierarchy = object->_activeSelf && (!up || up->gameObject()._activeInHierarchy);
    }
    // All are listed before any wakes, so an Awake that destroys another part of the copy finds
    // its entries to clear.
    for (GameObject* object : created)
        for (const auto& component : object->_components) StoreComponent(*component);
    // Checked per object at its turn, since an earlier Awake may have deactivated or destroyed it.
    for (GameObject* object : created)
        if (object->_activeInHierarchy && object->IsAlive()) ActivateComponents(*object);
    return root;
}

// With a delta of 0.02 and a time scale of 0.5, unscaled time gains 0.02 while game time and the
// accumulator gain 0.01. Unscaled time must advance before Now is read, because the simulated
// source returns it.
void Engine::AdvanceClocks(float unscaledDelta) {
    _clock.frameDelta = unscaledDelta;
    _clock.unscaledTime += unscaledDelta;
    _clock.deltaTime = unscaledDelta * _clock.timeScale;
    _clock.time += _clock.deltaTime;
    _clock.realTime = _config.realTime->Now() - _clock.realTimeAtStart;
    _clock.accumulator += _clock.deltaTime;
    ++_clock.frameCount;
}

void Engine::RunPendingStarts() {
    // Starts queued while these run (components they add) run in this same pass.
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* component = _pendingStarts[i];
        // Null entries belong to components destroyed while they waited.
        if (!component || !component->IsAlive() || component->_started) continue;
        if (!component->_gameObject->activeInHierarchy() || !component->_enabled) {
            component->_startQueued = false;  // queued again when it becomes active
            continue;
        }
        component->_started = true;
        component->Start();
    }
    _pendingStarts.clear();
}

template <class Hook>
static void ForEachRunning(const std::vector<Component*>& components, Hook hook) {
    // The count is taken once, so components added by a hook wait for the next pass. Reading
    // through the vector each turn keeps this valid when it grows.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        // A listed component is alive: destroying one takes it off the lists at once (its entry is
        // cleared), so its life, which sits in a block of its own, is not read again here.
        if (component && component->enabled() && component->hasStarted() && component->gameObject()->activeInHierarchy())
            hook(*component);
    }
}

void Engine::RunFixedSteps() {
    int steps = 0;
    const double step = _clock.fixedDeltaTime;
    // With steps of 0.02 and frames of 1/60, the first frame runs none and the second, at about
    // 0.0333, runs one and keeps 0.0133. The small tolerance stops rounding from delaying a step.
    while (_clock.accumulator + 1e-9 >= step && steps < _config.maxFixedStepsPerFrame) {
        _clock.accumulator -= step;
        _clock.fixedTime += step;
        _clock.fixedUnscaledTime = _clock.unscaledTime;
        _clock.inFixedStep = true;
        ForEachRunning(_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        for (auto& system : _systems) system->OnFixedStep(_clock.fixedDeltaTime);
        _clock.inFixedStep = false;
        ++steps;
    }
    // A backlog of 0.5 runs 8 steps of 0.02 and drops the other 0.34; one of 0.17 keeps its last
    // 0.01, which is less than a step.
    if (steps == _config.maxFixedStepsPerFrame && _clock.accumulator >= step) _clock.accumulator = 0.0;
}

void Engine::RunDestroys() {
    // Due ones are taken first: destroying may schedule more, which wait for the next frame.
    _dueDestroys.clear();
    auto due = [&](const PendingDestroy& pending) { return pending.atGameTime <= _clock.time + 1e-9; };
    for (const PendingDestroy& pending : _pendingDestroys)
        if (due(pending)) _dueDestroys.push_back(pending);
    std::erase_if(_pendingDestroys, due);
    // A target may already be gone, for example a child destroyed with its parent or an object
    // scheduled twice.
    for (const PendingDestroy& pending : _dueDestroys)
        if (Object* target = pending.target.Get()) DestroyImmediate(*target);
    _dueDestroys.clear();
}

void Engine::Step() { Step(_config.frameTime); }

void Engine::Step(float unscaledDelta) {
    _input.BeginFrame();
    for (auto& system : _systems) system->OnInput();

    AdvanceClocks(unscaledDelta);
    RunPendingStarts();

    RunFixedSteps();

    // Components created during the fixed steps get their Start before the first Update.
    RunPendingStarts();
    ForEachRunning(_updaters, [](Component& c) { c.Update(); });
    for (auto& system : _systems) system->OnAfterUpdate();
    _coroutines->RunFramePass();
    for (auto& system : _systems) system->OnAnimate(_clock.deltaTime);
    ForEachRunning(_lateUpdaters, [](Component& c) { c.LateUpdate(); });

    for (auto& system : _systems) system->OnRender();
    // Runs before the destroys, so these routines still see objects that are due to go this frame.
    _coroutines->RunEndOfFramePass();
    RunDestroys();
    _scenes.ForgetEmptyUnloaded();
    CompactStores();
    for (auto& system : _systems) system->OnEndFrame();
}

void Engine::RunFor(double unscaledSeconds) {
    // Measured in unscaled time, so a time scale of zero cannot keep the loop from ending. The
    // tolerance avoids an extra frame when the summed deltas fall just short.
    const double end = _clock.unscaledTime + unscaledSeconds - 1e-9;
    while (_clock.unscaledTime < end && !_quitRequested) Step();
}

void Engine::Quit() {
    if (_quitDone) return;
    // Set before the hooks, so a Quit called from one of them returns at once. Only enabled,
    // started components on active objects are told.
    _quitDone = true;
    ForEachRunning(_components, [](Component& c) { c.OnApplicationQuit(); });
    for (auto& system : _systems) system->OnShutdown();
}

void Engine::Suspend() {
    if (_quitDone) return;
    ForEachRunning(_components, [](Component& c) { c.OnApplicationSuspend(); });
    for (auto& system : _systems) system->OnSuspend();
}

// Only schedules, so _objects does not change under the loop. Children go with their roots in
// RunDestroys.
void Engine::DestroySceneObjects(const Scene& scene) {
    for (auto& object : _objects)
        if (object && object->IsAlive() && object->_scene == &scene && !object->transform.parent())
            ScheduleDestroy(*object, 0.0f);
}

}  // namespace engine
