#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/app/App.h"

namespace game {

/// The bootstrap of a sandbox scene: starts up as App does, draws a "SpawnShip" button in the
/// immediate-mode pass that copies a test ship, and has no per-frame step, so the back key does
/// nothing here.
class SandboxButtons : public App {
public:
    /// The button's size and its distance from the screen's bottom-left corner, screen pixels: the
    /// top corners hold the level's pause and settings buttons.
    static constexpr float kButtonMargin = 10.0f;
    static constexpr float kButtonWidth = 250.0f;
    static constexpr float kButtonHeight = 80.0f;
    static constexpr const char* kButtonLabel = "SpawnShip";

    /// The ship to copy (scene).
    engine::Ref<engine::GameObject> testShipObject;
    /// The copy made last; earlier copies stay in the scene.
    engine::Ref<engine::GameObject> clone;

    /// Drawn by the developer GUI, windowed only.
    void OnGUI() override;
    void Update() override;

    /// What the button does: `clone` := a copy of testShipObject (nothing without one).
    void SpawnShip();
};

}  // namespace game
