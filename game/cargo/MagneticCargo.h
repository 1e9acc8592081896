#pragma once
#include "game/cargo/MagneticField.h"

namespace game {

/// A loose piece that pulls the "Cargo"-tagged bodies around it in (radius 8, force 50), with the
/// opposite force on itself; bodies whose centres are within 2.05 units feel nothing.
class MagneticCargo : public MagneticField {
public:
    /// Centre distance to which the magnet no longer pulls: a body is pulled only when d − 2 > 0.05.
    static constexpr float kContactDistance = 2.0f;
    static constexpr float kContactMargin = 0.05f;
    static constexpr Polarity kPolarity{-1.0f, kContactDistance, kContactMargin, true};

    MagneticCargo() : MagneticField(8.0f, 50.0f, kPolarity) {}

    /// Whether a body whose centre is `distance` from the magnet is pulled.
    static bool Pulls(float distance) { return distance - kContactDistance > kContactMargin; }
    /// The force on a body at `otherPosition`: towards the magnet for a centre within `radius`, none beyond.
    static engine::Vec3 PullOn(engine::Vec3 magnetPosition, engine::Vec3 otherPosition, float radius, float force) {
        return ForceOn(magnetPosition, otherPosition, radius, force, kPolarity.sign);
    }
};

}  // namespace game
