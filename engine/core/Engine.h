#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class CoroutineScheduler;

struct EngineConfig {
    /// Seconds per frame on the simulated clock (headless and tests).
    float frameTime = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f;
    /// Fixed steps at most per frame; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 8;
    uint64_t seed = 20261223;
    int screenWidth = 540;
    int screenHeight = 960;
    /// Null for the simulated real-time clock, which follows the frame time.
    std::shared_ptr<RealTimeSource> realTime;
};

/// Owns every scene object and runs the frame. One engine runs at a time; the static facades
/// (Time, Input, Random, GameObject::Find, …) read the running one.
///
/// A frame, in order:
///  1. input events applied; systems' OnInput (the UI hit test of a press)
///  2. clocks advance; pending Starts
///  3. fixed steps while the accumulator holds one: FixedUpdate → systems' OnFixedStep (physics
///     step, trigger callbacks, contact callbacks)
///  4. pending Starts; Update; systems' OnAfterUpdate (UI events); routines whose wait is over;
///     systems' OnAnimate (tweens); LateUpdate
///  5. systems' OnRender; end-of-frame routines; deferred destroys; systems' OnEndFrame
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Get();
    static bool IsRunning();

    /// Adds a system; the engine owns it.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        const size_t slot = SystemSlot<T>();
        if (_systemsBySlot.size() <= slot) _systemsBySlot.resize(slot + 1, nullptr);
        _systemsBySlot[slot] = raw;
        _systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        return slot < _systemsBySlot.size() ? static_cast<T*>(_systemsBySlot[slot]) : nullptr;
    }

    /// One frame of `config.frameTime` seconds.
    void Step();
    /// One frame of `unscaledDelta` seconds (the windowed loop passes the measured frame time).
    void Step(float unscaledDelta);
    /// Runs frames until the given game time has passed or quit is requested.
    void RunFor(double unscaledSeconds);

    /// Asks the loop to stop after this frame.
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    /// Runs OnApplicationQuit on every component, then systems' OnShutdown. Idempotent.
    void Quit();
    /// Runs OnApplicationSuspend on every component, then systems' OnSuspend: what quitting would
    /// save is saved, and the engine steps on. Nothing after Quit.
    void Suspend();

    SceneManager& scenes() { return _scenes; }
    InputState& input() { return _input; }
    Clock& clock() { return _clock; }
    CoroutineScheduler& coroutines() { return *_coroutines; }
    const EngineConfig& config() const { return _config; }
    void SetScreenSize(int width, int height);
    int screenWidth() const { return _config.screenWidth; }
    int screenHeight() const { return _config.screenHeight; }

    /// Every object (assets excluded), in creation order; an entry is null for an object destroyed
    /// this frame.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    /// Creates an object into the active scene, or as a resource template when `asset`.
    GameObject* CreateObject(std::string name, Transform* parent, bool asset = false);

    // Used by GameObject, Component and Object.
    void RegisterComponent(Component& component);
    void ScheduleDestroy(Object& object, float delaySeconds);
    void DestroyImmediate(Object& object);
    /// Deep copy; the copy wakes after the whole tree is copied and, when given, posed.
    /// Destroys, at the end of this frame, every root object of the scene (and so all its objects).
    void DestroySceneObjects(const Scene& scene);
    GameObject* Clone(const GameObject& original, Transform* parent, bool asAsset = false,
                      const Vec3* position = nullptr, const Quat* rotation = nullptr);
    void ActivateComponents(GameObject& object);
    void DeactivateComponents(GameObject& object);

private:
    struct PendingDestroy {
        Ref<Object> target;
        double atGameTime;
    };
    void AdvanceClocks(float unscaledDelta);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactStores();
    /// A dense index of a system type, given on first use (the frame's thread only): a look-up reads
    /// a slot, where a map by type hashed the type's name at every physics query and UI look-up.
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = s_nextSystemSlot++;
        return slot;
    }
    static inline size_t s_nextSystemSlot = 0;
    /// Adds a new component to the store and to the lists of the hooks its type overrides.
    void StoreComponent(Component& component);
    GameObject* CloneTree(const GameObject& original, Transform* parent, bool asAsset,
                          std::vector<GameObject*>& created);

    EngineConfig _config;
    Clock _clock;
    InputState _input;
    SceneManager _scenes;
    std::unique_ptr<CoroutineScheduler> _coroutines;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<EngineSystem*> _systemsBySlot;  // by SystemSlot; null where a type has none
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<GameObject>> _assets;
    std::vector<Component*> _components;  // live components in creation order; null where removed
    /// The components whose type overrides FixedUpdate, Update, LateUpdate: each a subsequence of
    /// `_components`, so that the hooks run in creation order.
    std::vector<Component*> _fixedUpdaters, _updaters, _lateUpdaters;
    std::vector<Component*> _pendingStarts;
    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<PendingDestroy> _dueDestroys;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _componentsDirty = false;
    bool _objectsDirty = false;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;  // freed once the frame's destroys are done
};

}  // namespace engine
