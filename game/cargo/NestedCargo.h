#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class PrefabFields;
}  // namespace engine

namespace game {

/// A piece that bursts into three mini pieces ("Cargos/ContainerMiniNested") at its first
/// contact: each appears at a random offset within x + [0, 3], y + [0, 3] of the piece, unrotated
/// and dynamic, carries a `NestedCargoBehavior` and gets an explosion force of `power`; then the
/// piece is removed at the end of the frame. The piece bursts once, even when several of its
/// contacts begin in the same step before the removal takes effect.
class NestedCargo : public engine::Component {
public:
    /// Radius of the burst's explosion force, scene units.
    float radius = 1.0f;
    /// Strength of the burst's explosion force (0: the minis simply fall).
    float power = 0.0f;

    static constexpr const char* kMiniModel = "Cargos/ContainerMiniNested";
    static constexpr int kMiniCount = 3;
    /// The minis' offsets are drawn from [0, kSpread] along x and along y.
    static constexpr float kSpread = 3.0f;
    static constexpr float kUpwardsModifier = 25.0f;

    bool hasBurst() const { return _hasBurst; }
    /// Replaces the piece with three minis; does nothing the second time.
    void Burst();

    /// Fields of a model that carries the component itself: radius, power.
    void ReadFields(const engine::PrefabFields& fields);

    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void MakeMini(engine::Vec3 piecePosition);

    engine::Ref<engine::GameObject> _miniCargos;
    bool _hasBurst = false;
};

}  // namespace game
