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
    /// The button's place and size, screen pixels from the top left.
    static constexpr float kButtonX = 280.0f;
    static constexpr float kButtonY = 10.0f;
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
