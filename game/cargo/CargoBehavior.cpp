/*
 * Carries one piece of cargo from its swing through its release to its landing or loss.
 * SetCargoBehaviorParameters supplies the body, the effects and the tuning, and Start switches the
 * colliders off while the piece hangs. Update swings it along a cosine until DropCargo hands it to
 * physics. From then on the collision callbacks score the first contact and time the rest, while
 * the trigger callbacks keep the ship, water and play space flags from which CheckFail decides a
 * loss. The aiming line is a separate object that each of these endings has to remove.
 */
#include "game/cargo/CargoBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/cargo/GameFrame.h"
#include "game/app/RunTrace.h"
#include "game/cargo/LandingImpact.h"
#include "game/commands/IncreaseDeliveredCargoCommand.h"
#include "game/commands/IncreaseNiceStackingValueCommand.h"
#include "game/commands/IncreaseScoreCommand.h"
#include "game/commands/IncreaseStackedCargoValueCommand.h"
#include "game/level/CameraMovementBehavior.h"
#include "game/level/Destroyer.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"

namespace game {

namespace {

constexpr const char* kShipTriggerTag = "ShipTrigger";
constexpr const char* kWaterTag = "Water";
constexpr const char* kFinishLineTag = "FinishLine";
constexpr const char* kCargoTag = "Cargo";
constexpr const char* kPlaySpaceTag = "PlaySpace";
// The losing effect is shown at these two points as well, so moving them moves both.
const engine::Vec3 kWinEffectLeft{34.0f, 0.0f, 10.0f};
const engine::Vec3 kWinEffectRight{34.0f, 0.0f, -10.0f};
const engine::Vec3 kEffectTurn{-90.0f, 0.0f, 0.0f};

/// An effect resource "Particles/<name>", or empty when the name is empty or names no effect.
engine::Ref<engine::GameObject> LoadEffect(const std::string& name) {
    // Effects are optional: an empty name or a failed load gives an empty reference, and the
    // methods that show effects then do nothing.
    if (name.empty()) return {};
    try {
        return engine::MakeRef(engine::Resources::LoadPrefab("Particles/" + name));
    } catch (const engine::ResourceError& error) {
        engine::Log::Warning(std::string("[Cargo] no effect: ") + error.what());
        return {};
    }
}

engine::Ref<engine::GameObject> FindByTag(const char* tag) { return engine::MakeRef(engine::GameObject::FindWithTag(tag)); }

}  // namespace

void CargoBehavior::SetCargoBehaviorParameters(float sp, std::shared_ptr<engine::Event> onLost,
                                               const std::string& particleType, engine::Vec3 cameraShake,
                                               const std::string& fallSoundClip, int val, bool rotation,
                                               bool useMomentum, bool incSpeed, bool first, float fallParam,
                                               float stackingThreshold, float angleStackingThreshold,
                                               int stackingReward) {
    // Forwards to the struct overload, so that both ways of setting up a piece share one set of
    // assignments.
    SetCargoBehaviorParameters(CargoBehaviorParameters{.speed = sp,
                                                       .onLost = std::move(onLost),
                                                       .particleType = particleType,
                                                       .cameraShake = cameraShake,
                                                       .fallSound = fallSoundClip,
                                                       .value = val,
                                                       .rotation = rotation,
                                                       .momentum = useMomentum,
                                                       .increasingSpeed = incSpeed,
                                                       .first = first,
                                                       .fallParameter = fallParam,
                                                       .stackingThreshold = stackingThreshold,
                                                       .angleStackingThreshold = angleStackingThreshold,
                                                       .stackingReward = stackingReward});
}

void CargoBehavior::SetCargoBehaviorParameters(const CargoBehaviorParameters& parameters) {
    speed = parameters.speed;
    // The swing may speed up to twice its starting speed. Both values come from the parameters, so
    // calling this again also undoes any speed gained.
    maxSpeed = 2.0f * parameters.speed;
    OnCargoLost = parameters.onLost;
    // This effect is shown at the first landing; OnTriggerEnter replaces it with the splash if the
    // piece reaches water off the ship.
    _fallParticle = LoadEffect(parameters.particleType);
    cameraShakeVector = parameters.cameraShake;
    fallSound = parameters.fallSound;
    value = parameters.value;
    rotationOn = parameters.rotation;
    momentum = parameters.momentum;
    increasingSpeed = parameters.increasingSpeed;
    isFirst = parameters.first;
    fallParameter = parameters.fallParameter;
    threshold = parameters.stackingThreshold;
    angleThreshold = parameters.angleStackingThreshold;
    niceStackingReward = parameters.stackingReward;
    // The body is looked up here and not in Start. Without this call DropCargo finds no body and
    // cannot set the piece falling.
    _rb = engine::MakeRef(GetComponent<engine::Rigidbody>());
    _winParticles = LoadEffect("ConfettiParticleVictory");
    _looseParticles = LoadEffect("LoseParticle");
}

// Gives the push the direction of the swing. Swing places the piece by cos(timer * speed), whose
// slope has the opposite sign to the sine: at phase 1 the sine is 0.84, the cosine is falling and
// the result is -kMomentumPush. Both methods must use the same phase, or the piece would be thrown
// against its motion.
float CargoBehavior::MomentumDirection(float timer, float speed) {
    const float phase = timer * speed;
    return std::sin(static_cast<double>(phase)) < 0.0 ? kMomentumPush : -kMomentumPush;
}

// The shorter way round between two angles in degrees, from 0 to 180: 350 and 10 differ by 340,
// which becomes 20.
float CargoBehavior::AngleDifference(float a, float b) {
    float delta = std::fmod(std::abs(a - b), 360.0f);
    if (delta > 180.0f) delta = 360.0f - delta;
    return delta;
}

// Only x is clamped, so the text keeps the piece's height and depth while staying between the two
// side limits.
engine::Vec3 CargoBehavior::LossTextPosition(engine::Vec3 piecePosition) {
    piecePosition.x = std::clamp(piecePosition.x, kLossTextMinX, kLossTextMaxX);
    return piecePosition;
}

void CargoBehavior::Start() {
    _lifeLostPrefab = FindByTag("LifeText");
    _niceStackingPrefab = FindByTag("NiceStackingText");
    if (engine::GameObject* ui = engine::GameObject::FindWithTag("WorldSpaceUI"))
        _canvas = engine::MakeRef(ui->GetComponent<engine::Canvas>());
    // A hanging piece must not touch anything; DropCargo switches the colliders back on.
    SetCollidersEnabled(false);
    _splash_particles = engine::MakeRef(engine::GameObject::Find("splash"));
    if (engine::GameObject* indicator = engine::GameObject::Find("Indicator")) {
        _lineRenderer = engine::MakeRef(indicator->GetComponent<engine::LineRenderer>());
        if (_lineRenderer) {
            // Each piece draws with its own copy of the line, so it can destroy that copy without
            // taking the indicator from the pieces that follow.
            engine::GameObject* copy = engine::Object::Instantiate(*indicator);
            _cloneRenderer = engine::MakeRef(copy->GetComponent<engine::LineRenderer>());
        }
    }
}

void CargoBehavior::Update() {
    timer += engine::Time::deltaTime();
    // The rest of the step still runs; the removal takes effect at the end of the frame.
    if (transform().position().y < kRemovalDepth) DestroyCargo();
    if (canMove) Swing();
    // Not tied to `canMove`: the line keeps following a falling piece until a landing, the water
    // or a loss removes it.
    if (_cloneRenderer) ShootRaycast();
}

void CargoBehavior::Swing() {
    // Runs between -maxDistance and maxDistance around the shifted start. The position is worked
    // out afresh from the phase each frame, so no error builds up.
    const float d = maxDistance * std::cos(timer * speed);
    transform().SetPosition(engine::Vec3(startPosition.x + kSwingCentreOffset + d, startPosition.y, 0.0f));
    if (rotationOn) {
        // `canRotate` allows one turn per visit to an end of the swing; without it the piece would
        // turn again every frame it spends there. It is set again once the piece is back between
        // the two inner bounds.
        if ((d <= -kTurnZone || d >= kTurnZone) && canRotate) {
            canRotate = false;
            transform().Rotate(engine::Vec3(0.0f, 90.0f, 90.0f));
        } else if (d >= kRearmLowerBound && d <= kTurnZone && !canRotate) {
            canRotate = true;
        }
    }
    // The first piece keeps its speed. The limit is tested before the step is added, so the speed
    // can end slightly above `maxSpeed`, by less than one step.
    if (!isFirst && increasingSpeed && speed < maxSpeed) speed += kSpeedStep * GameFrame::Scale();
}

void CargoBehavior::ShootRaycast() {
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 down(0.0f, -1.0f, 0.0f);
    if (engine::Physics::Raycast(origin, down, hit)) {
        _cloneRenderer->SetPosition(0, origin);
        _cloneRenderer->SetPosition(1, hit.point);
        return;
    }
    // Over open water nothing solid is below: the line reaches down to the water's surface, so it
    // hangs under the piece and shows the miss, instead of staying behind where it last hit. `hit`
    // keeps the last solid hit (a teleporter reads it).
    engine::RaycastHit water;
    if (!engine::Physics::Raycast(origin, down, water, engine::kUnlimitedRayLength, engine::QueryTriggers::Collide)) return;
    // With triggers included, the nearest hit may be some other trigger or a solid thing. The line
    // then keeps its last two ends.
    if (!water.collider || !water.collider->gameObject()->CompareTag(kWaterTag)) return;
    _cloneRenderer->SetPosition(0, origin);
    _cloneRenderer->SetPosition(1, water.point);
}

// A piece may carry a box, a mesh collider, both or neither, so each is looked up and switched on
// its own.
void CargoBehavior::SetCollidersEnabled(bool enabled) {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
    if (auto* mesh = GetComponent<engine::MeshCollider>()) mesh->SetEnabled(enabled);
}

void CargoBehavior::DropCargo() {
    // Only a hanging piece is released: a second press must not launch a falling or resting one.
    if (!canMove) return;
    PlaySound("cargoRelease");
    SetCollidersEnabled(true);
    // Stops Swing, which would otherwise go on writing the position over the fall. It also makes a
    // second call return at the top.
    canMove = false;
    engine::Rigidbody* body = _rb.Get();
    if (!body) return;
    // Until now the transform was set directly; from here physics moves the piece, starting with
    // the velocity given below.
    body->SetIsKinematic(false);
    const float h = momentum ? MomentumDirection(timer, speed) : 0.0f;
    const float m = body->mass();
    // Mass divides the sideways speed but multiplies the falling one. With mass 2, speed 3 and
    // `fallParameter` -4, the piece starts with 1.5 times the push sideways and -8 vertically, so
    // a heavier piece drifts less and drops faster.
    body->SetVelocity(engine::Vec3(h * speed / m, m * fallParameter, 0.0f));
}

void CargoBehavior::DestroyCargo() {
    // The line is an object of its own, not a child of the piece, and would stay in the scene
    // after it.
    RemoveIndicator();
    engine::Object::Destroy(gameObject());
}

// Clearing the reference makes further calls harmless, which matters because a landing, a splash,
// a loss and the removal can all follow one another for the same piece.
void CargoBehavior::RemoveIndicator() {
    if (engine::LineRenderer* line = _cloneRenderer.Get()) engine::Object::Destroy(line->gameObject());
    _cloneRenderer.Reset();
}

// Read before and after a score command, so the trace records the points really added and not the
// amount asked for. Without a level it is 0.
float CargoBehavior::LevelScore() {
    const LevelManager* level = App::levelManager.Get();
    return level ? level->score : 0.0f;
}

void CargoBehavior::PlaySound(const std::string& clip) const {
    if (SoundManager* sound = App::soundManager.Get()) sound->PlaySound(clip);
}

// The flags are updated before anything acts on them, and CheckFail comes last so that it sees the
// new state.
void CargoBehavior::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlaySpaceTag)) _inPlaySpace = true;
    if (other.CompareTag(kShipTriggerTag)) _onShip = true;
    if (other.CompareTag(kWaterTag)) {
        _inWater = true;
        // Touching the water trigger while still in the ship's trigger is no splash, because the
        // piece is still aboard.
        if (!_onShip) {
            if (engine::Rigidbody* body = _rb.Get()) body->SetVelocity(body->velocity() / kSplashSlowdown);
            RemoveIndicator();
            // InstantiateParticles shows whatever `_fallParticle` refers to, so the splash has to
            // be put there before the call below.
            _fallParticle = _splash_particles;
            PlaySound("fx_cargo_splash");
            InstantiateParticles();
        }
    }
    if (other.CompareTag(kFinishLineTag)) {
        Blink();
        IncreaseDeliveredCargoCommand().Call();
        const LevelManager* level = App::levelManager.Get();
        // At least one star shows the winning effect; fewer, or no level at all, shows the losing
        // one. The sound is the same in both cases.
        if (level && LevelHelper::StarCount(level->score, level->maxScore, 1) >= 1)
            winParticleShow();
        else
            LoseParticleShow();
        PlaySound("cargoSuccess");
    }
    CheckFail();
}

void CargoBehavior::OnTriggerExit(engine::Collider& other) {
    // Leaving counts only after the piece has been inside, so one that starts outside the play
    // space is not lost for that. `_leftPlaySpace` stays set even if the piece comes back.
    if (other.CompareTag(kPlaySpaceTag) && _inPlaySpace) {
        _inPlaySpace = false;
        _leftPlaySpace = true;
    }
    if (other.CompareTag(kShipTriggerTag)) _onShip = false;
    if (other.CompareTag(kWaterTag)) _inWater = false;
    // A piece that slides off the ship while already in the water gets no new water entry, so its
    // loss has to be noticed on this exit.
    CheckFail();
}

void CargoBehavior::CheckFail() {
    // Goes on when the piece is in the water and off the ship, or has left the play space. In the
    // water but still on the ship returns here.
    if ((!_inWater || _onShip) && !_leftPlaySpace) return;
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (engine::GameObject* text = _lifeLostPrefab.Get()) CreateFloatingText(*text, LossTextPosition(transform().position()));
    if (OnCargoLost) {
        // Emptied after the raise, so that the loss counts once per piece.
        OnCargoLost->Invoke();
        // The event is held through a shared pointer, so this empties it for every holder. Pieces
        // that must report their losses separately need separate events.
        OnCargoLost->RemoveAllListeners();
    }
    RemoveIndicator();
}

// Only the first contact with anything shakes the camera, pays the value and checks the stacking;
// later bumps return at once.
void CargoBehavior::OnCollisionEnter(engine::Collision&) {
    if (!firstTime) return;
    if (glm::length(cameraShakeVector) > 0.0f)
        if (CameraMovementBehavior* camera = App::mainCamera.Get())
            camera->doCameraShake(cameraShakeVector * LandingImpact::Of(_rb.Get()));
    PlaySound(fallSound);
    InstantiateParticles();
    // Cleared before the score commands run, so a further contact cannot pay the piece's value
    // again.
    firstTime = false;
    RemoveIndicator();
    const float scoreBefore = LevelScore();
    IncreaseScoreCommand score;
    score.increaseValue = value;
    score.Call();
    if (RunTrace::active()) {
        const engine::Vec3 at = transform().position();
        // Logs the difference in score, leaving out the stacking rewards, which NiceStackHit
        // traces on its own.
        RunTrace::Event("land").Int("piece", pieceIndex).Int("cargo", cargoId).Number("score", LevelScore() - scoreBefore)
            .Number("x", at.x).Number("y", at.y);
    }
    IncreaseStackedCargoValueCommand stacked;
    stacked.cargoValue = value;
    stacked.Call();
    NiceStackingCheck();
}

// Waits for lasting contact before the level lets go of the last piece. If the rest time were 1
// second and a step 0.02, one touching object would need 50 steps and two would need 25.
void CargoBehavior::OnCollisionStay(engine::Collision&) {
    // Once per touching object per step: two contacts count down twice as fast.
    _velocityTime -= engine::Time::fixedDeltaTime();
    if (_velocityTime <= 0.0f && isLastCargo)
        if (LevelManager* level = App::levelManager.Get()) level->actualCargo.Reset();
}

// Losing any one contact restarts the wait, even if the piece still rests on something else.
void CargoBehavior::OnCollisionExit(engine::Collision&) { _velocityTime = kRestSeconds; }

// Looks below and to both sides, not above. Each direction pays on its own, so a piece fitted in
// between neighbours can earn the reward up to three times.
void CargoBehavior::NiceStackingCheck() {
    NiceStackHit(engine::Vec3(0.0f, -1.0f, 0.0f));
    NiceStackHit(engine::Vec3(-1.0f, 0.0f, 0.0f));
    NiceStackHit(engine::Vec3(1.0f, 0.0f, 0.0f));
}

void CargoBehavior::NiceStackHit(engine::Vec3 direction) {
    direction = glm::normalize(direction);
    const engine::Vec3 origin = transform().position();
    engine::RaycastHit probe;
    // `threshold` is the ray's length from this piece's centre to the neighbour's surface, so it
    // has to cover half of this piece as well as the gap.
    if (!engine::Physics::Raycast(origin, direction, probe, threshold)) return;
    if (!probe.collider || !probe.collider->CompareTag(kCargoTag)) return;
    const engine::Transform& other = probe.collider->transform();
    const engine::Vec3 theirs = other.eulerAngles();
    const engine::Vec3 mine = transform().eulerAngles();
    // All three Euler angles must agree within the threshold, compared axis by axis. At a
    // threshold of 5, 359 against 2 differs by 3 and passes, while a piece turned by 180 fails
    // although it may look the same. The negated test also refuses an angle that is not a number.
    for (int axis = 0; axis < 3; ++axis)
        if (!(AngleDifference(theirs[axis], mine[axis]) < angleThreshold)) return;
    if (engine::GameObject* text = _niceStackingPrefab.Get()) {
        engine::GameObject* copy = CreateFloatingText(*text, origin + direction * 2.0f);
        if (auto* label = copy->GetComponentInChildren<engine::Text>(true)) label->SetText(kNiceStackText);
    }
    PlaySound("niceStack");
    Blink();
    // A tagged object without the behaviour of its own (a mini piece, a grid piece, a child
    // collider) cannot flash: only this piece blinks, and the reward still counts.
    if (auto* otherPiece = other.gameObject().GetComponent<CargoBehavior>()) otherPiece->Blink();
    const float scoreBefore = LevelScore();
    IncreaseScoreCommand score;
    score.increaseValue = niceStackingReward;
    score.Call();
    if (RunTrace::active()) RunTrace::Event("nice_stack").Int("piece", pieceIndex).Number("reward", LevelScore() - scoreBefore);
    IncreaseNiceStackingValueCommand().Call();
}

// Copies a text template, places it under the canvas when there is one, and leaves its removal to
// a Destroyer. The template itself is not changed, so it can serve again. Callers use the returned
// copy without a null check.
engine::GameObject* CargoBehavior::CreateFloatingText(const engine::GameObject& source, engine::Vec3 position) {
    engine::Transform* parent = _canvas ? &_canvas->gameObject()->transform : nullptr;
    const engine::Quat turn = engine::QuatFromEuler(engine::Vec3(0.0f, kTextTurnDegrees, 0.0f));
    engine::GameObject* copy = engine::Object::Instantiate(source, position, turn, parent);
    copy->SetActive(true);
    copy->AddComponent<Destroyer>()->destroyTime = kTextSeconds;
    _clone = copy->ref();
    return copy;
}

engine::GameObject* CargoBehavior::ShowEffect(const engine::GameObject& effect, engine::Vec3 position,
                                              engine::Quat rotation) {
    engine::GameObject* copy = engine::Object::Instantiate(effect, position, rotation);
    copy->SetActive(true);
    const auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>(true);
    // The copy lives as long as its particle system's duration; an effect without one gets a time
    // of 0.
    copy->AddComponent<Destroyer>()->destroyTime = particles ? particles->duration : 0.0f;
    return copy;
}

// Serves both the landing and the splash. The effect starts below the piece's centre, turned by
// -90 degrees about x, and is then adjusted to the strength of the impact taken from the body.
void CargoBehavior::InstantiateParticles() {
    const engine::GameObject* effect = _fallParticle.Get();
    if (!effect) return;
    const engine::Vec3 at = transform().position() - engine::Vec3(0.0f, kEffectDrop, 0.0f);
    _particleClone = engine::MakeRef(ShowEffect(*effect, at, engine::QuatFromEuler(kEffectTurn)));
    if (auto* particles = _particleClone->GetComponentInChildren<engine::ParticleSystem>(true))
        LandingImpact::Apply(*particles, LandingImpact::Of(_rb.Get()));
}

void CargoBehavior::winParticleShow() {
    if (const engine::GameObject* effect = _winParticles.Get()) {
        ShowEffect(*effect, kWinEffectLeft, engine::IdentityQuat());
        ShowEffect(*effect, kWinEffectRight, engine::IdentityQuat());
    }
}

void CargoBehavior::LoseParticleShow() {
    if (const engine::GameObject* effect = _looseParticles.Get()) {
        ShowEffect(*effect, kWinEffectLeft, engine::IdentityQuat());
        ShowEffect(*effect, kWinEffectRight, engine::IdentityQuat());
    }
}

// Fades the material to white, and on completion ResetColor fades it back. The callbacks hold
// `this` and a plain pointer to the material, so the tween must not outlive the piece or its
// renderer.
void CargoBehavior::Blink() {
    engine::MeshRenderer* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    engine::Material* material = &renderer->material();
    // The colour is stored on the first blink only. Two good neighbours start two blinks in one
    // landing, and a blink that begins during another would otherwise take a half-white colour as
    // the one to return to.
    if (!_hasBlinkColor) {
        _blinkColor = material->color;
        _hasBlinkColor = true;
    }
    const engine::Color oldColor = _blinkColor;
    engine::Tweens::To(
        engine::TweenTarget::Of(*renderer, &material->color), [material] { return material->color; },
        [material](const engine::Color& color) { material->color = color; }, engine::Color::Rgb(1.0f, 1.0f, 1.0f),
        kBlinkSeconds)
        .OnComplete([this, material, oldColor] { ResetColor(material, oldColor); });
}

// The delay holds the white before the fade back, so a whole flash takes twice kBlinkSeconds plus
// kBlinkHoldSeconds. The renderer is looked up again, and nothing happens if it has gone
// meanwhile.
void CargoBehavior::ResetColor(engine::Material* material, engine::Color oldColor) {
    engine::MeshRenderer* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    engine::Tweens::To(
        engine::TweenTarget::Of(*renderer, &material->color), [material] { return material->color; },
        [material](const engine::Color& color) { material->color = color; }, oldColor, kBlinkSeconds)
        .SetDelay(kBlinkHoldSeconds);
}

}  // namespace game
