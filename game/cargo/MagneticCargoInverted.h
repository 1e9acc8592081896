#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class PrefabFields;
class Rigidbody;
}  // namespace engine

namespace game {

/// A loose piece that pushes the "Cargo"-tagged bodies around it away, with `force` ×
/// |v| × (1 − |v| / `radius`) for a centre |v| away: zero at its own centre and at the rim. There
/// is no distance threshold and no counter-force. While the piece hangs (kinematic) it exerts
/// nothing. Forces are added each frame, so they follow the frame rate.
class MagneticCargoInverted : public engine::Component {
public:
    /// Reach of the repulsion, scene units.
    float radius = 5.0f;
    /// Strength of the repulsion.
    float force = 100.0f;

    /// The force on a body at `otherPosition`, away from the repeller for a centre within `radius`.
    static engine::Vec3 PushOn(engine::Vec3 repellerPosition, engine::Vec3 otherPosition, float radius, float force);

    /// Fields of a model that carries the component itself: radius, force.
    void ReadFields(const engine::PrefabFields& fields);

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> _rb;
    std::vector<engine::Collider*> _shapes;
};

}  // namespace game
