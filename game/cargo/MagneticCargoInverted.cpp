/*
 * Pushes nearby cargo bodies away from this piece once its body is no longer kinematic, borrowing
 * the magnet's tag filter to choose them. Start caches the body that Update tests each time.
 */
#include "game/cargo/MagneticCargoInverted.h"

#include "game/cargo/MagneticCargo.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {


void MagneticCargoInverted::ReadFields(const engine::PrefabFields& fields) {
    radius = fields.Float("radius", radius);
    force = fields.Float("force", force);
}

engine::Vec3 MagneticCargoInverted::PushOn(engine::Vec3 repellerPosition, engine::Vec3 otherPosition, float radius,
                                           float force) {
    const engine::Vec3 v = otherPosition - repellerPosition;
    // v is not normalised, so its length counts too: with radius 5 and force 100, a body 1 away
    // feels 80 and one 2.5 away 125.
    return v * ((radius - glm::length(v)) / radius * force);
}

void MagneticCargoInverted::Start() { _rb = engine::MakeRef(GetComponent<engine::Rigidbody>()); }

void MagneticCargoInverted::Update() {
    // Const because the body is only read here: the repeller takes no opposite force.
    const engine::Rigidbody* own = _rb.Get();
    if (!own || own->isKinematic()) return;
    const engine::Vec3 centre = transform().position();
    engine::Physics::OverlapSphere(centre, radius, _shapes);
    for (engine::Collider* shape : _shapes) {
        // The repeller's own body is among them and gets a zero force.
        if (engine::Rigidbody* other = MagneticCargo::CargoBodyOf(*shape))
            other->AddForce(PushOn(centre, other->transform().position(), radius, force), engine::ForceMode::Force);
    }
}

}  // namespace game
