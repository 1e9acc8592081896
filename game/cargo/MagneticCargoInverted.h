#pragma once
#include "game/cargo/MagneticField.h"

namespace game {

/// A loose piece that pushes the "Cargo"-tagged bodies around it away (radius 5, force 100), at any
/// distance within its reach and with no counter-force; its own body gets a zero force.
class MagneticCargoInverted : public MagneticField {
public:
    static constexpr Polarity kPolarity{1.0f, -1.0f, 0.0f, false};

    MagneticCargoInverted() : MagneticField(5.0f, 100.0f, kPolarity) {}

    /// The force on a body at `otherPosition`: away from the repeller for a centre within `radius`, none beyond.
    static engine::Vec3 PushOn(engine::Vec3 repellerPosition, engine::Vec3 otherPosition, float radius, float force) {
        return ForceOn(repellerPosition, otherPosition, radius, force, kPolarity.sign);
    }
};

}  // namespace game
