#include "game/cargo/StickyCargo.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void StickyCargo::OnCollisionEnter(engine::Collision& collision) {
    if (!_canSetParent) return;
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    transform().SetParent(&other->transform, true);
    auto* joint = gameObject()->AddComponent<engine::FixedJoint>();
    // A joint that was never connected holds the piece fixed in the scene.
    if (engine::Rigidbody* body = collision.rigidbody()) joint->SetConnectedBody(body);
    _canSetParent = false;
}

}  // namespace game
