#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace game {

/// The camera rig's component, registered as App::mainCamera: follows the departing ship out to the
/// finish line, returns to the port when a level is set up, and shakes. Moves and shakes act on the
/// rig object's position; the camera is its child.
class CameraMovementBehavior : public engine::Component {
public:
    /// Made once and replayed; Restart of the level controller kills it and sets it to none.
    engine::Tween cameraMovementForwardTween;
    /// Made once and replayed.
    engine::Tween returnToPort;

    static constexpr engine::Vec3 kFinishLinePosition{35.0f, 5.0f, 0.0f};
    static constexpr engine::Vec3 kPortPosition{18.5f, 10.0f, 0.0f};
    static constexpr float kForwardSeconds = 4.0f;
    static constexpr float kReturnSeconds = 2.0f;
    static constexpr float kMoveDelay = 0.1f;
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeVibrato = 2.0f;

    void Start() override;
    void OnShipMoving();
    void OnStageChanged();
    /// Shakes the rig's position for 0.5 s with per-axis strength `shakeVector` (zero: no move).
    void doCameraShake(engine::Vec3 shakeVector);
};

}  // namespace game
