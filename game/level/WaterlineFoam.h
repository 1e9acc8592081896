#pragma once
#include "engine/core/Component.h"

namespace engine {
class PrefabFields;
}

namespace game {

/// Lays its object flat on the water where a floating hull cuts it: every frame, after the hull has
/// moved, the object takes its parent's x, z and heading, sits `lift` above the water plane and stays
/// level, so that a loaded or heeling hull keeps a foam line at the waterline. Only looks.
class WaterlineFoam : public engine::Component {
public:
    /// Height above the water plane, units (enough to stay in front of the water surface).
    float lift = 0.03f;

    /// Fields: lift.
    void ReadFields(const engine::PrefabFields& fields);
    void LateUpdate() override;
};

}  // namespace game
