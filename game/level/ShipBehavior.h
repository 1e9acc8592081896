#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

/// Drives the level's ship: pulls it to the quay point, pushes it out along +x once stacking has
/// ended and reports when it passes x = 55, and sinks it when it rolls past its tilt limit. Switches
/// its particle effects (those named "bubbles" and the others) on arrival, departure and in a
/// "BubblesTrigger" zone. The ship floats by its Floater; this component only removes it to sink.
class ShipBehavior : public engine::Component {
public:
    /// Quay point, world units.
    engine::Vec3 xPosition{0.0f};
    engine::Ref<engine::Rigidbody> rb;
    /// Pull strength to the quay (1/s²); times 15 the departure push (m/s²).
    float speed = 0.0f;
    /// Raised when the ship has left the scene; the controller points it at its onShipOutOfScene.
    /// Never null: until set it is the ship's own event.
    engine::Event* onShipOut = &_ownShipOut;
    /// Raised at the end of the sinking sequence.
    engine::Event onShipSink;
    /// Tilt limit, degrees.
    float angleThreshold = 0.0f;
    bool canDepart = false;

    static constexpr float kQuayReach = 0.4f;        // XY distance within which no pull acts
    static constexpr float kDimReach = 3.0f;         // 3D distance within which the wake dims
    static constexpr float kSceneExitX = 55.0f;
    static constexpr float kDeparturePush = 15.0f;   // times speed
    static constexpr float kSinkSeconds = 2.0f;
    static constexpr float kDimmedEmission = 0.1f;   // particles per second at the quay
    static constexpr float kSailingEmission = 10.0f; // particles per second while departing
    static constexpr const char* kBubblesName = "bubbles";
    static constexpr const char* kBubblesTriggerTag = "BubblesTrigger";

    ShipBehavior() = default;
    ShipBehavior(const ShipBehavior& other);

    void SetShipBehaviorParams(engine::Vec3 xPos, engine::Ref<engine::Rigidbody> rigidb, float sp,
                               engine::Event* onShipOutOfScene, float angleThresholdParam);
    void StackingEnded();
    void ShipArrival();
    void ShipDeparture();
    void SinkShip();

    /// The roll about z is past the limit: inside (limit, 360 − limit), roll in [0, 360).
    static bool IsTiltedPastLimit(float rollDegrees, float limitDegrees);
    bool isSinking() const { return _sinking; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Coroutine Wait();
    /// Bubbles on and the rest off, or the other way round.
    void ShowBubbles(bool bubbles);
    void SetWakeEmission(float particlesPerSecond);

    engine::Event _ownShipOut;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    bool _sinking = false;
    bool _left = false;
};

}  // namespace game
