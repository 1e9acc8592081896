#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class MeshCollider;
class PrefabFields;
}  // namespace engine

namespace game {

/// Makes a hull float on the water plane y = 0. When it starts it cuts the hull's collider bounds
/// into voxels (sample points in the object's local space, welded down to `voxelsLimit`); each
/// physics step every voxel below the waterline is pushed up with its share of Archimedes' force
/// and damped against the water, at its world point. The share is fixed at start from the body's
/// mass then, so cargo loaded later lowers the hull and an uneven load heels it.
class Floater : public engine::Component {
public:
    /// kg/m³; with the body's mass it gives the displaced volume.
    float density = 500.0f;
    int slicesPerAxis = 2;
    /// Keep only sample points inside the object's mesh collider.
    bool isConcave = false;
    int voxelsLimit = 16;
    /// Factor on every voxel's local z after slicing.
    float width = 2.0f;

    /// Damping per unit of velocity and mass.
    static constexpr float DAMPFER = 0.1f;
    /// kg/m³.
    static constexpr float WATER_DENSITY = 1000.0f;

    // Computed when the component starts.
    float voxelHalfHeight = 0.0f;
    /// Upward force of one fully submerged voxel, world axes, newtons.
    engine::Vec3 localArchimedesForce{0.0f};
    /// Object-space sample points.
    std::vector<engine::Vec3> voxels;
    bool isMeshCollider = false;
    /// (world point, force) of the last physics step, for debug drawing only.
    std::vector<std::pair<engine::Vec3, engine::Vec3>> forces;

    /// Height of the water surface; the same plane everywhere.
    static float GetWaterLevel(float x, float z);
    /// Share of a voxel's full force: (water − y) / (2 × halfHeight) + 0.5, clamped to 0…1.
    static float SubmersionFactor(float waterLevel, float voxelY, float halfHeight);
    /// Replaces the closest pair by its midpoint (appended last) until at most `targetCount`
    /// points remain; lists under 3 points and targets under 2 are left alone.
    static void WeldPoints(std::vector<engine::Vec3>& list, int targetCount);
    /// Indices of the closest pair, i < j; a tie keeps the pair found first.
    static void FindClosestPoints(const std::vector<engine::Vec3>& list, int& first, int& second);
    /// Six axis rays from 1000 units out towards `point`; inside when all six hit the collider.
    static bool PointIsInsideMeshCollider(const engine::MeshCollider& collider, const engine::Vec3& point);

    /// Fields: density, slicesPerAxis, isConcave, voxelsLimit, width.
    void ReadFields(const engine::PrefabFields& fields);

    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<engine::Vec3> SliceIntoVoxels(bool concave) const;
};

}  // namespace game
