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

/// A loose piece that pulls the "Cargo"-tagged bodies around it in, with a counter-force on itself.
/// The pull on a body whose centre is |v| away is `force` × |v| × (1 − |v| / `radius`): zero at the
/// centre and at the rim, strongest half-way; bodies within 2.05 units feel nothing. While the piece
/// hangs (kinematic) it exerts nothing. Forces are added each frame, so they follow the frame rate.
class MagneticCargo : public engine::Component {
public:
    /// Reach of the magnet, scene units.
    float radius = 8.0f;
    /// Strength of the magnet.
    float force = 50.0f;

    /// Centre distance to which the magnet no longer pulls: a body pulls only when d − 2 > 0.05.
    static constexpr float kContactDistance = 2.0f;
    static constexpr float kContactMargin = 0.05f;

    /// Whether a body whose centre is `distance` from the magnet is pulled.
    static bool Pulls(float distance);
    /// The body on the shape's own object when that object is tagged "Cargo", else null: what
    /// the magnet and the repeller act on.
    static engine::Rigidbody* CargoBodyOf(const engine::Collider& shape);
    /// The force on a body at `otherPosition`, towards the magnet for a centre within `radius`.
    static engine::Vec3 PullOn(engine::Vec3 magnetPosition, engine::Vec3 otherPosition, float radius, float force);

    /// Fields of a model that carries the component itself: radius, force.
    void ReadFields(const engine::PrefabFields& fields);

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> _rb;
    std::vector<engine::Collider*> _shapes;
};

}  // namespace game
