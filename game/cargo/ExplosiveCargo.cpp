#include "game/cargo/ExplosiveCargo.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void ExplosiveCargo::ReadFields(const engine::PrefabFields& fields) {
    radius = fields.Float("radius", radius);
    power = fields.Float("power", power);
}

void ExplosiveCargo::OnCollisionEnter(engine::Collision&) {
    if (_exploded) return;
    _exploded = true;
    Explode();
}

void ExplosiveCargo::Explode() {
    const engine::Vec3 centre = transform().position();
    engine::Physics::OverlapSphere(centre, radius, _shapes);
    for (engine::Collider* shape : _shapes) {
        // The body on the shape's own object: a child shape without one of its own is skipped.
        engine::Rigidbody* body = shape->GetComponent<engine::Rigidbody>();
        if (!body || body->gameObject()->name == kSparedName) continue;
        body->AddExplosionForce(power * 2.0f / body->mass(), centre, radius, kUpwardsModifier, engine::ForceMode::Force);
    }
}

}  // namespace game
