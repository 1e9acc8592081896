#include "game/cargo/StickyCargo.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/CargoBehavior.h"

namespace game {

void StickyCargo::OnCollisionEnter(engine::Collision& collision) {
    if (!_canSetParent || _weldPending || !collision.gameObject()) return;
    _weldPending = true;
    _target = collision.gameObject()->ref();
    _targetBody = engine::MakeRef(collision.rigidbody());
}

void StickyCargo::Weld() {
    _weldPending = false;
    _canSetParent = false;
    engine::GameObject* target = _target.Get();
    // What it touched is gone (removed in the same step): nothing to hold on to.
    if (!target) return;
    transform().SetParent(&target->transform, true);
    auto* joint = gameObject()->AddComponent<engine::FixedJoint>();
    // A joint that was never connected holds the piece fixed in the scene.
    if (engine::Rigidbody* body = _targetBody.Get()) joint->SetConnectedBody(body);
    FlushContacts();
}

void StickyCargo::FlushContacts() {
    // Switching a shape off and on drops its contacts without end callbacks.
    for (engine::Collider* shape : gameObject()->GetComponents<engine::Collider>()) {
        if (!shape->enabled()) continue;
        shape->SetEnabled(false);
        shape->SetEnabled(true);
    }
}

void StickyCargo::FixedUpdate() {
    if (_weldPending) Weld();
    if (_canSetParent) return;
    const auto* joint = GetComponent<engine::FixedJoint>();
    CargoBehavior* cargo = GetComponent<CargoBehavior>();
    if (!joint || !cargo) return;
    engine::Collision weld;
    cargo->OnCollisionStay(weld);
}

}  // namespace game
