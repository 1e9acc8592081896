/*
 * Pulls nearby cargo bodies towards this piece once its body is no longer kinematic. Start caches
 * the body, and Update gathers the shapes in reach, filters them by tag and distance, and applies
 * equal and opposite forces.
 */
#include "game/cargo/MagneticCargo.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

engine::Rigidbody* MagneticCargo::CargoBodyOf(const engine::Collider& shape) {
    engine::Rigidbody* body = shape.GetComponent<engine::Rigidbody>();
    return body && body->CompareTag("Cargo") ? body : nullptr;
}

void MagneticCargo::ReadFields(const engine::PrefabFields& fields) {
    radius = fields.Float("radius", radius);
    force = fields.Float("force", force);
}

// A distance of 2.04 leaves 0.04 and is not pulled; 2.1 leaves 0.1 and is.
bool MagneticCargo::Pulls(float distance) { return distance - kContactDistance > kContactMargin; }

engine::Vec3 MagneticCargo::PullOn(engine::Vec3 magnetPosition, engine::Vec3 otherPosition, float radius, float force) {
    const engine::Vec3 v = otherPosition - magnetPosition;
    // v points away from the magnet, so the minus sign turns the force back towards it. With
    // radius 8 and force 50, a body 4 away feels 100, one 6 away 75.
    return v * (-(radius - glm::length(v)) / radius * force);
}

void MagneticCargo::Start() { _rb = engine::MakeRef(GetComponent<engine::Rigidbody>()); }

void MagneticCargo::Update() {
    engine::Rigidbody* own = _rb.Get();
    if (!own || own->isKinematic()) return;
    const engine::Vec3 centre = transform().position();
    engine::Physics::OverlapSphere(centre, radius, _shapes);
    for (engine::Collider* shape : _shapes) {
        engine::Rigidbody* other = CargoBodyOf(*shape);
        if (!other) continue;
        const engine::Vec3 otherPosition = other->transform().position();
        // The magnet's own shape is left out here too: its distance is 0.
        if (!Pulls(glm::distance(centre, otherPosition))) continue;
        const engine::Vec3 pull = PullOn(centre, otherPosition, radius, force);
        other->AddForce(pull, engine::ForceMode::Force);
        own->AddForce(-pull, engine::ForceMode::Force);
    }
}

}  // namespace game
