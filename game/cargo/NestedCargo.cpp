/*
 * Replaces a cargo piece with loose mini pieces when it is hit. A collision, or a direct call,
 * leads to Burst, which loads the prefab into _miniCargos; MakeMini reads that field for each
 * mini, so the load has to come first.
 */
#include "game/cargo/NestedCargo.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/cargo/NestedCargoBehavior.h"

namespace game {

void NestedCargo::ReadFields(const engine::PrefabFields& fields) {
    radius = fields.Float("radius", radius);
    power = fields.Float("power", power);
}

void NestedCargo::OnCollisionEnter(engine::Collision&) { Burst(); }

void NestedCargo::Burst() {
    if (_hasBurst) return;
    // Set before anything is spawned, because the piece itself stays around until the frame ends
    // and can still report contacts.
    _hasBurst = true;
    _miniCargos = engine::MakeRef(engine::Resources::LoadPrefab(kMiniModel));
    const engine::Vec3 piecePosition = transform().position();
    for (int i = 0; i < kMiniCount; ++i) MakeMini(piecePosition);
    engine::Object::Destroy(gameObject());
}

void NestedCargo::MakeMini(engine::Vec3 piecePosition) {
    // r1 is drawn before r2, so that a seed gives the same burst.
    const float r1 = engine::Random::Range(0.0f, kSpread);
    const float r2 = engine::Random::Range(0.0f, kSpread);
    // For a piece at (2, 5, 0), draws of 1.5 and 0.5 put the mini at (3.5, 5.5, 0).
    const engine::Vec3 at(piecePosition.x + r1, piecePosition.y + r2, piecePosition.z);
    engine::GameObject* mini = engine::Object::Instantiate(*_miniCargos, at, engine::IdentityQuat());
    mini->AddComponent<NestedCargoBehavior>();
    if (auto* body = mini->GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        // The force is centred on the old piece, so minis are driven apart from that shared point.
        body->AddExplosionForce(power, piecePosition, radius, kUpwardsModifier, engine::ForceMode::Force);
    }
}

}  // namespace game
