/*
 * Steers a ship's rigidbody in fixed steps: a pull towards the quay until StackingEnded sets
 * canDepart, then a constant push until the exit is passed. The same step reads the roll and
 * starts the sinking coroutine once the limit is exceeded. SetShipBehaviorParams has to supply the
 * body first, since FixedUpdate does nothing without one. Start gathers the particle effects that
 * the wake and bubble switches then share.
 */
#include "game/level/ShipBehavior.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ParticleSystem.h"
#include "game/level/ADD_THIS_TO_SHIP.h"
#include "game/level/Floater.h"

namespace game {

namespace {

bool IsBubbles(const engine::ParticleSystem& effect) {
    return effect.gameObject()->name == ShipBehavior::kBubblesName;
}

}  // namespace

// A source still on its own event must not lend that address to the copy, which would then raise
// the source's event and dangle once the source is gone. Listeners of onShipSink, the effect list
// and the sinking and left flags are not copied, so the copy starts fresh.
ShipBehavior::ShipBehavior(const ShipBehavior& other)
    : engine::Component(other),
      xPosition(other.xPosition),
      rb(other.rb),
      speed(other.speed),
      onShipOut(other.onShipOut == &other._ownShipOut ? &_ownShipOut : other.onShipOut),
      angleThreshold(other.angleThreshold),
      canDepart(other.canDepart) {}

void ShipBehavior::SetShipBehaviorParams(engine::Vec3 xPos, engine::Ref<engine::Rigidbody> rigidb, float sp,
                                         engine::Event* onShipOutOfScene, float angleThresholdParam) {
    xPosition = xPos;
    rb = std::move(rigidb);
    speed = sp;
    onShipOut = onShipOutOfScene ? onShipOutOfScene : &_ownShipOut;
    angleThreshold = angleThresholdParam;
}

void ShipBehavior::StackingEnded() { canDepart = true; }

bool ShipBehavior::IsTiltedPastLimit(float rollDegrees, float limitDegrees) {
    // With a limit of 30, rolls of 31 and 329 are past it, while 350, which is 10 degrees the
    // other way, is not. Both bounds are exclusive, and a limit of 180 or more leaves no roll that
    // counts.
    return limitDegrees < rollDegrees && rollDegrees < 360.0f - limitDegrees;
}

void ShipBehavior::Start() {
    _particles.clear();
    for (engine::ParticleSystem* effect : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        _particles.push_back(engine::MakeRef(effect));
    ShowBubbles(false);
}

void ShipBehavior::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (!body || _left) return;
    const engine::Vec3 position = body->position();
    const float quayDistance = glm::distance(engine::Vec2(xPosition), engine::Vec2(position));
    // Within reach of the quay no force is applied until canDepart is set; from then on the push
    // acts at every distance.
    if (quayDistance > kQuayReach || canDepart) {
        if (canDepart)
            ShipDeparture();
        else
            ShipArrival();
        if (canDepart && position.x > kSceneExitX) {
            // A removed ship takes no further steps; the flag also covers the rest of this frame.
            _left = true;
            // Listeners run before the ship is handed to Destroy.
            onShipOut->Invoke();
            engine::Object::Destroy(gameObject());
            return;
        }
    }
    const float roll = engine::WrapDegrees(engine::EulerFromQuat(body->rotation()).z);
    if (!_sinking && IsTiltedPastLimit(roll, angleThreshold)) SinkShip();
}

void ShipBehavior::ShipArrival() {
    engine::Rigidbody& body = *rb;
    const engine::Vec3 position = body.position();
    // The pull shrinks with the distance: at speed 0.5 it is 5 m/s² from 10 units away and 1 m/s²
    // from 2.
    body.AddForce((xPosition - position) * speed, engine::ForceMode::Acceleration);
    if (glm::distance(xPosition, position) < kDimReach) SetWakeEmission(kDimmedEmission);
}

void ShipBehavior::ShipDeparture() {
    rb->AddForce(engine::Vec3(speed * kDeparturePush, 0.0f, 0.0f), engine::ForceMode::Acceleration);
    SetWakeEmission(kSailingEmission);
}

void ShipBehavior::SinkShip() {
    // A second call would start another Wait and raise onShipSink twice.
    if (_sinking) return;
    _sinking = true;
    StartCoroutine(Wait());
}

engine::Coroutine ShipBehavior::Wait() {
    engine::GameObject& ship = *gameObject();
    if (auto* marker = ship.GetComponent<ADD_THIS_TO_SHIP>()) ship.RemoveComponent(marker);
    if (auto* floater = ship.GetComponent<Floater>()) {
        // Off at once, so that no later fixed step of this frame still holds the hull up.
        floater->SetEnabled(false);
        ship.RemoveComponent(floater);
    }
    co_await engine::WaitForSeconds{kSinkSeconds};
    onShipSink.Invoke();
    engine::Object::Destroy(gameObject());
}

void ShipBehavior::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kBubblesTriggerTag)) ShowBubbles(true);
}

void ShipBehavior::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(kBubblesTriggerTag)) ShowBubbles(false);
}

void ShipBehavior::ShowBubbles(bool bubbles) {
    for (const auto& ref : _particles) {
        engine::ParticleSystem* effect = ref.Get();
        if (!effect) continue;
        if (IsBubbles(*effect) == bubbles) {
            // Effects already emitting are left alone, so repeated calls with the same value do
            // not play them again.
            if (!effect->isEmitting()) effect->Play();
        } else {
            effect->Stop();
        }
    }
}

// Changes the rate only; a wake stopped by ShowBubbles stays stopped.
void ShipBehavior::SetWakeEmission(float particlesPerSecond) {
    for (const auto& ref : _particles) {
        engine::ParticleSystem* effect = ref.Get();
        if (effect && !IsBubbles(*effect)) effect->emissionRate = particlesPerSecond;
    }
}

}  // namespace game
