/*
 * Sets off a one-time explosion when the piece first touches something. The collision handler
 * latches, pushes the bodies found around the piece, then shakes the camera and spawns an effect
 * that is timed to remove itself.
 */
#include "game/cargo/ExplosiveCargo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ParticleSystem.h"
#include "game/app/App.h"
#include "game/level/CameraMovementBehavior.h"
#include "game/level/Destroyer.h"

namespace game {

void ExplosiveCargo::ReadFields(const engine::PrefabFields& fields) {
    // The current value goes in as the fallback, so the defaults hold for a field the model leaves
    // out.
    radius = fields.Float("radius", radius);
    power = fields.Float("power", power);
}

namespace {

/// The effect's particle systems point along +z: turned so that +z is up.
const engine::Vec3 kBlastTurn{-90.0f, 0.0f, 0.0f};

/// Seconds until the last particle of every system in the effect has died.
float LifeOf(const engine::GameObject& effect) {
    float seconds = 0.0f;
    // The longest system decides: 0.5 s duration with 1.2 s lifetime beats 1.0 s with 0.3 s,
    // giving 1.7 s.
    for (const engine::ParticleSystem* particles : effect.GetComponentsInChildren<engine::ParticleSystem>(true))
        seconds = std::max(seconds, particles->duration + particles->startLifetime);
    return seconds;
}

}  // namespace

void ExplosiveCargo::OnCollisionEnter(engine::Collision&) {
    if (_exploded) return;
    // Latched before the blast, so later contacts return at the check above.
    _exploded = true;
    Explode();
    ShowBlast();
}

engine::GameObject* ExplosiveCargo::ShowBlast() {
    // Shaken before the effect is loaded, so a missing resource still leaves the shake.
    if (CameraMovementBehavior* camera = App::mainCamera.Get()) camera->doCameraShake(kBlastShake);
    const engine::GameObject* effect = nullptr;
    try {
        effect = engine::Resources::LoadPrefab(std::string("Particles/") + kBlastEffect);
    } catch (const engine::ResourceError& error) {
        engine::Log::Warning(std::string("[Cargo] no blast effect: ") + error.what());
        return nullptr;
    }
    engine::GameObject* blast = engine::Object::Instantiate(*effect, transform().position(), engine::QuatFromEuler(kBlastTurn));
    blast->SetActive(true);
    blast->AddComponent<Destroyer>()->destroyTime = LifeOf(*blast);
    return blast;
}

void ExplosiveCargo::Explode() {
    const engine::Vec3 centre = transform().position();
    engine::Physics::OverlapSphere(centre, radius, _shapes);
    for (engine::Collider* shape : _shapes) {
        // The body on the shape's own object: a child shape without one of its own is skipped.
        engine::Rigidbody* body = shape->GetComponent<engine::Rigidbody>();
        if (!body || body->gameObject()->name == kSparedName) continue;
        // With power 12000, a body of mass 2 gets 12000 and one of mass 4 gets 6000.
        body->AddExplosionForce(power * 2.0f / body->mass(), centre, radius, kUpwardsModifier, engine::ForceMode::Force);
    }
}

}  // namespace game
