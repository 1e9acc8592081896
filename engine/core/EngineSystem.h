#pragma once

namespace engine {

/// A part of the engine that joins the frame at fixed points (physics, UI events, tweens,
/// rendering, audio). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After input events are applied, before any component runs (the UI takes its hit test here).
    virtual void OnInput() {}
    /// One fixed step, after every FixedUpdate: the physics step and its callbacks.
    virtual void OnFixedStep(float fixedDeltaTime) {}
    /// After Update: the UI event system (clicks on release, drags).
    virtual void OnAfterUpdate() {}
    /// After the routines of this frame: tweens.
    virtual void OnAnimate(float deltaTime) {}
    /// After LateUpdate: draw and present (not called headless).
    virtual void OnRender() {}
    /// After everything else in the frame, including deferred destroys.
    virtual void OnEndFrame() {}
    /// Before the engine shuts down, after the application-quit hooks.
    virtual void OnShutdown() {}
    /// After the components' application-suspend hooks (Engine::Suspend); the engine runs on.
    virtual void OnSuspend() {}
};

}  // namespace engine
