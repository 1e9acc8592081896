#include "game/cargo/MagneticField.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/GameFrame.h"

namespace game {

engine::Rigidbody* MagneticField::CargoBodyOf(const engine::Collider& shape) {
    engine::Rigidbody* body = shape.GetComponent<engine::Rigidbody>();
    return body && body->CompareTag("Cargo") ? body : nullptr;
}

engine::Vec3 MagneticField::ForceOn(engine::Vec3 centre, engine::Vec3 otherPosition, float radius, float force,
                                    float sign) {
    const engine::Vec3 v = otherPosition - centre;
    const float distance = glm::length(v);
    // The law falls to zero at the rim; past it the same formula would turn round and grow with the
    // square of the distance, so a body that only reaches in with an end feels nothing.
    if (distance >= radius) return engine::Vec3(0.0f);
    return v * (sign * (radius - distance) / radius * force);
}

bool MagneticField::ActsAt(float distance) const {
    return _polarity.minDistance < 0.0f || distance - _polarity.minDistance > _polarity.margin;
}

void MagneticField::ReadFields(const engine::PrefabFields& fields) {
    radius = fields.Float("radius", radius);
    force = fields.Float("force", force);
}

void MagneticField::Start() { _rb = engine::MakeRef(GetComponent<engine::Rigidbody>()); }

void MagneticField::Update() {
    engine::Rigidbody* own = _rb.Get();
    if (!own || own->isKinematic()) return;
    const engine::Vec3 centre = transform().position();
    // The force law is one 60 Hz frame's worth; faster frames each add their share of it.
    const float frames = GameFrame::Scale();
    engine::Physics::OverlapSphere(centre, radius, _shapes);
    for (engine::Collider* shape : _shapes) {
        engine::Rigidbody* other = CargoBodyOf(*shape);
        if (!other) continue;
        const engine::Vec3 otherPosition = other->transform().position();
        // The piece's own shape is among them: at distance 0 it is either left out or given a zero force.
        if (!ActsAt(glm::distance(centre, otherPosition))) continue;
        const engine::Vec3 push = ForceOn(centre, otherPosition, radius, force, _polarity.sign) * frames;
        other->AddForce(push, engine::ForceMode::Force);
        if (_polarity.counterForce) own->AddForce(-push, engine::ForceMode::Force);
    }
}

}  // namespace game
