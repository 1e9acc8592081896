#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
class PrefabFields;
}  // namespace engine

namespace game {

/// A piece that throws its neighbours apart at its first contact: every body on the object of a
/// shape within `radius` gets an explosion force of `power` × 2 / its mass (lighter bodies fly
/// further), thrown upwards as well; only an object named exactly "ContainerExplosive" is spared.
/// The blast shows as the effect "Particles/Explosion" (flash, fireball, sparks, smoke, shock ring)
/// at the piece, with a hard shake of the main camera.
class ExplosiveCargo : public engine::Component {
public:
    /// Reach of the explosion, scene units.
    float radius = 10.0f;
    /// Explosion strength before mass scaling.
    float power = 12000.0f;

    static constexpr float kUpwardsModifier = 10.0f;
    static constexpr const char* kSparedName = "ContainerExplosive";
    static constexpr const char* kBlastEffect = "Explosion";
    /// Per-axis strength of the camera shake, scene units: several times a heavy landing's.
    static inline const engine::Vec3 kBlastShake{0.9f, 0.7f, 0.3f};

    bool exploded() const { return _exploded; }
    /// The push of the explosion at the piece's position, once per shape found, in the order found.
    void Explode();
    /// The blast's effect at the piece and the camera shake; the effect removes itself when its
    /// last particle has died. Returns the effect, or null when the resource is missing.
    engine::GameObject* ShowBlast();

    /// Fields of a model that carries the component itself: radius, power.
    void ReadFields(const engine::PrefabFields& fields);

    void OnCollisionEnter(engine::Collision& collision) override;

private:
    bool _exploded = false;
    std::vector<engine::Collider*> _shapes;
};

}  // namespace game
