#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/cargo/CargoBehaviorParameters.h"

namespace engine {
class Canvas;
class LineRenderer;
class Material;
class Rigidbody;
}  // namespace engine

namespace game {

/// One cargo piece from its spawn until it is removed. While it hangs it swings along the quay
/// (x 7 to 31 at y = 15, z = 0 with the values on construction), may turn at the ends of the swing
/// and speed up, and draws its drop-indicator line down to what lies below. A release makes its body
/// dynamic and gives it its fall velocity. Its first contact scores it through the commands, shakes
/// the camera and probes for nice stacks; in the water outside the ship's volume it is lost, and so
/// is a piece that leaves the play space (the volume tagged "PlaySpace"), whatever threw it: its
/// `OnCargoLost` fires once either way. Over the finish line on the ship it is delivered; as the
/// level's last piece it clears `LevelManager::actualCargo` once it has stayed in contact for 1 s.
class CargoBehavior : public engine::Component {
public:
    bool canMove = true;
    bool canRotate = false;
    bool rotationOn = false;
    bool momentum = false;
    bool increasingSpeed = false;
    bool isFirst = false;
    /// x: offset of the swing centre; y: the hanging height.
    engine::Vec2 startPosition{8.0f, 15.0f};
    /// Swing rate, radians per second.
    float speed = 0.0f;
    /// Swing amplitude, scene units.
    float maxDistance = 12.0f;
    float maxSpeed = 0.0f;
    /// Game seconds since the piece started; runs on after the drop.
    float timer = 0.0f;
    bool firstTime = true;
    std::shared_ptr<engine::Event> OnCargoLost;
    float fallParameter = 0.0f;
    /// Length of the nice-stacking rays, scene units.
    float threshold = 1.0f;
    /// Nice-stacking angle tolerance, degrees.
    float angleThreshold = 10.0f;
    int niceStackingReward = 10;
    engine::Vec3 cameraShakeVector{0.0f};
    std::string fallSound;
    int value = 0;
    /// Last hit of the drop-indicator ray.
    engine::RaycastHit hit;
    bool isLastCargo = false;
    /// Set by the level controller at spawn: the piece's place in its level's queue (from 0) and its
    /// cargo definition id, as the trace names them; −1 for a piece made some other way.
    int pieceIndex = -1;
    int cargoId = -1;

    static constexpr float kSwingCentreOffset = 11.0f;
    static constexpr float kTurnZone = 6.19f;       // |d| at or beyond which the piece turns
    static constexpr float kRearmLowerBound = -6.18f;
    static constexpr float kSpeedStep = 0.005f;     // per 60 Hz frame (GameFrame)
    static constexpr float kRemovalDepth = -30.0f;
    static constexpr float kMomentumPush = 2.0f;
    static constexpr float kRestSeconds = 1.0f;
    static constexpr float kTextSeconds = 2.0f;
    static constexpr float kTextTurnDegrees = 3.2f;
    static constexpr float kLossTextMinX = 10.0f;
    static constexpr float kLossTextMaxX = 28.0f;
    static constexpr float kSplashSlowdown = 20.0f;
    static constexpr float kEffectDrop = 0.6f;
    static constexpr float kBlinkSeconds = 0.1f;
    static constexpr float kBlinkHoldSeconds = 0.2f;
    static constexpr const char* kNiceStackText = "NICE STACK";

    /// Sets the parameter fields, the body and the finish-line effects; before the piece starts.
    void SetCargoBehaviorParameters(const CargoBehaviorParameters& parameters);
    /// The same, positionally, in the order of the fields of `CargoBehaviorParameters`.
    void SetCargoBehaviorParameters(float sp, std::shared_ptr<engine::Event> onLost, const std::string& particleType,
                                    engine::Vec3 cameraShake, const std::string& fallSoundClip, int val, bool rotation,
                                    bool useMomentum, bool incSpeed, bool first, float fallParam,
                                    float stackingThreshold, float angleStackingThreshold, int stackingReward);
    /// Releases the hanging piece.
    void DropCargo();
    /// Removes the piece and its indicator line at the end of the frame.
    void DestroyCargo();

    void CheckFail();
    void NiceStackingCheck();
    void NiceStackHit(engine::Vec3 direction);
    void InstantiateParticles();
    void winParticleShow();
    void LoseParticleShow();

    /// The horizontal release factor h: +2 while sin(timer × speed) < 0, else −2.
    static float MomentumDirection(float timer, float speed);
    /// |a − b| folded into [0, 180], degrees.
    static float AngleDifference(float a, float b);
    /// Where the life-lost text goes: the piece's position with x clamped to 10…28.
    static engine::Vec3 LossTextPosition(engine::Vec3 piecePosition);

    /// Released and not yet landed.
    bool isFalling() const { return !canMove && firstTime; }
    bool onShip() const { return _onShip; }
    bool inWater() const { return _inWater; }
    bool hasIndicator() const { return static_cast<bool>(_cloneRenderer); }
    float restingTimeLeft() const { return _velocityTime; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

private:
    void Swing();
    void ShootRaycast();
    void SetCollidersEnabled(bool enabled);
    void RemoveIndicator();
    void PlaySound(const std::string& clip) const;
    /// The level's score now (0 without a level): the trace reports what a gain really added.
    static float LevelScore();
    /// A copy of a floating-text template under the world-space canvas, removed after 2 s.
    engine::GameObject* CreateFloatingText(const engine::GameObject& source, engine::Vec3 position);
    /// A copy of an effect that removes itself after its main duration.
    static engine::GameObject* ShowEffect(const engine::GameObject& effect, engine::Vec3 position, engine::Quat rotation);
    void Blink();
    void ResetColor(engine::Material* material, engine::Color oldColor);

    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Ref<engine::GameObject> _splash_particles;
    engine::Ref<engine::GameObject> _particleClone;
    engine::Ref<engine::LineRenderer> _cloneRenderer;
    /// The landing effect: a template or scene object, copied where the piece lands. Empty: none.
    engine::Ref<engine::GameObject> _fallParticle;
    float _velocityTime = kRestSeconds;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _lifeLostPrefab;
    engine::Ref<engine::GameObject> _niceStackingPrefab;
    engine::Ref<engine::GameObject> _clone;
    engine::Ref<engine::GameObject> _winParticles;
    engine::Ref<engine::GameObject> _looseParticles;
    bool _onShip = false;
    bool _inWater = false;
    /// Entered the play space once released, and left it since.
    bool _inPlaySpace = false;
    bool _leftPlaySpace = false;
    /// The colour a flash returns to, taken at the first flash, so that a flash during a flash
    /// does not leave the piece white.
    engine::Color _blinkColor;
    bool _hasBlinkColor = false;
};

}  // namespace game
