#include "game/cargo/StickyCargo.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/CargoBehavior.h"

namespace game {

void StickyCargo::OnCollisionEnter(engine::Collision& collision) {
    if (!_canSetParent || !collision.gameObject()) return;
    Weld(collision);
    _canSetParent = false;
}

void StickyCargo::Weld(engine::Collision& collision) {
    transform().SetParent(&collision.gameObject()->transform, true);
    auto* joint = gameObject()->AddComponent<engine::FixedJoint>();
    // A joint that was never connected holds the piece fixed in the scene.
    if (engine::Rigidbody* body = collision.rigidbody()) joint->SetConnectedBody(body);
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
    if (_canSetParent) return;
    const auto* joint = GetComponent<engine::FixedJoint>();
    CargoBehavior* cargo = GetComponent<CargoBehavior>();
    if (!joint || !cargo) return;
    engine::Collision weld;
    cargo->OnCollisionStay(weld);
}

}  // namespace game
