#pragma once

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

/// How hard a piece lands, as the player sees it: a heavier piece throws a bigger puff and shakes
/// the camera harder. Only looks; the play never reads it.
struct LandingImpact {
    /// Mass of a piece whose landing shows the effect and the shake as defined, kg.
    static constexpr float kReferenceMass = 1.0f;
    static constexpr float kMinScale = 0.75f;
    static constexpr float kMaxScale = 2.0f;

    /// √(mass / kReferenceMass) held to kMinScale…kMaxScale; a mass that is not positive gives kMinScale.
    static float Scale(float mass);
    /// The scale of the body's mass; no body gives kMinScale.
    static float Of(const engine::Rigidbody* body);
    /// Multiplies the effect's particle size, speed, spread and burst by `scale` (a burst rounds to at
    /// least one particle, and the particle cap grows to hold it). Call before the effect's first update.
    static void Apply(engine::ParticleSystem& effect, float scale);
};

}  // namespace game
