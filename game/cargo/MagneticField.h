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

/// What the magnet and the repeller share: once the piece is loose (not kinematic), every frame each
/// "Cargo"-tagged body with a shape in the sphere of `radius` around the piece gets the force
/// v × (sign × (`radius` − |v|) / `radius` × `force`), v being that body's position minus the
/// piece's: strength `force` × |v| × (1 − |v| / `radius`), zero at the centre and at the rim, strongest
/// half-way, and nothing for a body whose centre lies at or beyond the rim (its shape may still reach
/// into the sphere). The polarity sets the sign (−1 pulls in, +1 pushes away), the centre distance within
/// which a body is left alone, and whether the piece feels the opposite force itself.
/// The force is added every frame, scaled to the frame's length in 60 Hz frames (`GameFrame`), so
/// that the pull over a second does not depend on the frame rate.
class MagneticField : public engine::Component {
public:
    struct Polarity {
        /// −1: towards the piece; +1: away from it.
        float sign;
        /// A body acts only when its centre distance d has d − `minDistance` > `margin`; a negative
        /// `minDistance` lets every body act.
        float minDistance;
        float margin;
        /// The piece takes the opposite of every force it gives.
        bool counterForce;
    };

    /// Reach, scene units.
    float radius;
    /// Strength.
    float force;

    /// The body on the shape's own object when that object is tagged "Cargo", else null: what a field
    /// acts on.
    static engine::Rigidbody* CargoBodyOf(const engine::Collider& shape);
    /// The force of a field at `centre` on a body at `otherPosition`; zero from `radius` on.
    static engine::Vec3 ForceOn(engine::Vec3 centre, engine::Vec3 otherPosition, float radius, float force, float sign);

    const Polarity& polarity() const { return _polarity; }
    /// Whether a body whose centre is `distance` away is acted on.
    bool ActsAt(float distance) const;

    /// Fields of a model that carries the component itself: radius, force.
    void ReadFields(const engine::PrefabFields& fields);

    void Start() override;
    void Update() override;

protected:
    MagneticField(float radius, float force, Polarity polarity) : radius(radius), force(force), _polarity(polarity) {}

private:
    Polarity _polarity;
    engine::Ref<engine::Rigidbody> _rb;
    std::vector<engine::Collider*> _shapes;
};

}  // namespace game
