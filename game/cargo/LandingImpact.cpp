/*
 * Turns a body's mass into a clamped factor and scales a particle effect by it in place, so a
 * second Apply compounds.
 */
#include "game/cargo/LandingImpact.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/ParticleSystem.h"

namespace game {

float LandingImpact::Scale(float mass) {
    // Written as a negation so that NaN also lands here.
    if (!(mass > 0.0f)) return kMinScale;
    return std::clamp(std::sqrt(mass / kReferenceMass), kMinScale, kMaxScale);
}

float LandingImpact::Of(const engine::Rigidbody* body) { return Scale(body ? body->mass() : 0.0f); }

void LandingImpact::Apply(engine::ParticleSystem& effect, float scale) {
    effect.startSize *= scale;
    effect.startSpeed *= scale;
    effect.shapeRadius *= scale;
    // A burst of 0 stays 0; 3 at scale 0.75 becomes 2.
    if (effect.burstCount > 0)
        effect.burstCount = std::max(1, static_cast<int>(std::lround(static_cast<float>(effect.burstCount) * scale)));
    effect.maxParticles = std::max(effect.maxParticles, effect.burstCount);
}

}  // namespace game
