/*
 * Keeps a hull afloat by pushing on a set of sample points. Start measures the hull in an
 * unrotated pose at the origin, slices its bounds into points, welds them down to a limit and
 * divides the lift among those left. FixedUpdate then moves each point to the world and applies
 * lift and damping there, which gives both heave and heel. The points stay in local space, so they
 * follow the hull without being recomputed.
 */
#include "game/level/Floater.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

constexpr float kProbeDistance = 1000.0f;

/// The order of the inside test's rays: up, down, left, right, forward, back.
constexpr engine::Vec3 kProbeDirections[] = {
    {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f},
};

}  // namespace

float Floater::GetWaterLevel(float, float) { return 0.0f; }

float Floater::SubmersionFactor(float waterLevel, float voxelY, float halfHeight) {
    const float k = (waterLevel - voxelY) / (2.0f * halfHeight) + 0.5f;
    return std::clamp(k, 0.0f, 1.0f);
}

// Compares every pair. A list of fewer than two points still yields 0 and 1, so the caller must
// check the size before using them.
void Floater::FindClosestPoints(const std::vector<engine::Vec3>& list, int& first, int& second) {
    first = 0;
    second = 1;
    float smallest = std::numeric_limits<float>::max();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const float distance = glm::distance(list[i], list[j]);
            if (distance < smallest) {
                smallest = distance;
                first = i;
                second = j;
            }
        }
    }
}

// Each pass removes two points and adds one, so 20 points with a target of 16 take four passes.
// The midpoint is unweighted: a point already merged counts no more than a fresh one.
void Floater::WeldPoints(std::vector<engine::Vec3>& list, int targetCount) {
    if (list.size() < 3 || targetCount < 2) return;
    while (static_cast<int>(list.size()) > targetCount) {
        int first = 0;
        int second = 1;
        FindClosestPoints(list, first, second);
        const engine::Vec3 midpoint = (list[first] + list[second]) * 0.5f;
        // The second index is the larger one, so removing it first leaves the first in place.
        list.erase(list.begin() + second);
        list.erase(list.begin() + first);
        list.push_back(midpoint);
    }
}

bool Floater::PointIsInsideMeshCollider(const engine::MeshCollider& collider, const engine::Vec3& point) {
    engine::RaycastHit hit;
    for (const engine::Vec3& direction : kProbeDirections) {
        // The ray ends at the point, so a surface beyond it does not count; one miss means the
        // point is open on that side.
        if (!collider.Raycast(point - direction * kProbeDistance, direction, hit, kProbeDistance)) return false;
    }
    return true;
}

void Floater::ReadFields(const engine::PrefabFields& fields) {
    density = fields.Float("density", density);
    slicesPerAxis = fields.Int("slicesPerAxis", slicesPerAxis);
    isConcave = fields.Bool("isConcave", isConcave);
    voxelsLimit = fields.Int("voxelsLimit", voxelsLimit);
    width = fields.Float("width", width);
}

void Floater::Start() {
    forces.clear();
    engine::GameObject& object = *gameObject();
    engine::Transform& pose = transform();
    const engine::Quat savedRotation = pose.rotation();
    const engine::Vec3 savedPosition = pose.position();
    // Local and world coordinates agree while the hull is measured.
    pose.SetPositionAndRotation(engine::Vec3(0.0f), engine::IdentityQuat());

    if (!object.GetComponent<engine::Collider>()) {
        object.AddComponent<engine::MeshCollider>();
        engine::Log::Warning("[Floater] No collider on " + object.name + ": a mesh collider has been added.");
    }
    isMeshCollider = object.GetComponent<engine::MeshCollider>() != nullptr;

    const engine::Aabb bounds = object.GetComponent<engine::Collider>()->bounds();
    const engine::Vec3 size = bounds.size();
    // Half a cell along the hull's shortest side: a 4 × 2 × 8 hull with 2 slices gives 2 / 4 =
    // 0.5. `slicesPerAxis` must be at least 1, as it divides here and in the slicing.
    voxelHalfHeight = std::min(std::min(size.x, size.y), size.z) / (2.0f * static_cast<float>(slicesPerAxis));

    engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>();
    if (!body) {
        body = object.AddComponent<engine::Rigidbody>();
        engine::Log::Warning("[Floater] No rigid body on " + object.name + ": a rigid body has been added.");
    }
    // Puts the centre of mass at the middle of the bounds, converted to local space because the
    // object's scale still applies.
    body->SetCenterOfMass(pose.InverseTransformPoint(bounds.center()));

    voxels = SliceIntoVoxels(isMeshCollider && isConcave);
    pose.SetPositionAndRotation(savedPosition, savedRotation);

    // A mass of 1000 and a density of 500 give 2 m³, and at gravity 9.81 a full lift of 19620 N,
    // twice the weight. A level, evenly wet hull then rests where the square root of k is 0.5, so
    // k = 0.25.
    const float volume = body->mass() / density;
    WeldPoints(voxels, voxelsLimit);
    const float archimedes = WATER_DENSITY * std::abs(engine::Physics::gravity().y) * volume;
    // Divided after welding, when the number of voxels is final; otherwise the shares would not
    // add up to the full lift.
    localArchimedesForce = engine::Vec3(0.0f, archimedes, 0.0f) / static_cast<float>(voxels.size());
    forces.reserve(voxels.size());
}

std::vector<engine::Vec3> Floater::SliceIntoVoxels(bool concave) const {
    std::vector<engine::Vec3> points;
    const int n = slicesPerAxis;
    // The clamp keeps a negative slice count from turning into a huge reservation.
    points.reserve(static_cast<size_t>(std::max(n, 0) * std::max(n, 0) * std::max(n, 0)));
    const engine::Collider& collider = *gameObject()->GetComponent<engine::Collider>();
    auto* meshCollider = concave ? gameObject()->GetComponent<engine::MeshCollider>() : nullptr;
    const bool wasConvex = meshCollider && meshCollider->convex();
    // A convex collider would fill in hollows, so the inside test needs the exact mesh; the old
    // setting is put back after the loop.
    if (meshCollider) meshCollider->SetConvex(false);

    const engine::Aabb bounds = collider.bounds();
    const engine::Vec3 step = bounds.size() / static_cast<float>(n);
    for (int ix = 0; ix < n; ++ix) {
        for (int iy = 0; iy < n; ++iy) {
            for (int iz = 0; iz < n; ++iz) {
                const engine::Vec3 cell(static_cast<float>(ix) + 0.5f, static_cast<float>(iy) + 0.5f,
                                        static_cast<float>(iz) + 0.5f);
                // Samples lie at cell centres: with 2 slices, at a quarter and three quarters of
                // each side.
                const engine::Vec3 point = bounds.min + step * cell;
                if (meshCollider && !PointIsInsideMeshCollider(*meshCollider, point)) continue;
                points.push_back(transform().InverseTransformPoint(point));
            }
        }
    }
    if (meshCollider) {
        // At least one voxel must remain, since Start divides the lift by their number.
        if (points.empty()) points.push_back(transform().InverseTransformPoint(bounds.center()));
        meshCollider->SetConvex(wasConvex);
    }
    // Scales about the local origin, so a width of 2 moves a point from z = 0.5 to z = 1 and
    // lengthens its lever arm about x.
    for (engine::Vec3& point : points) point.z *= width;
    return points;
}

void Floater::FixedUpdate() {
    forces.clear();
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    const engine::Transform& pose = transform();
    for (const engine::Vec3& voxel : voxels) {
        const engine::Vec3 wp = pose.TransformPoint(voxel);
        const float waterLevel = GetWaterLevel(wp.x, wp.z);
        if (wp.y - voxelHalfHeight >= waterLevel) continue;
        const float k = SubmersionFactor(waterLevel, wp.y, voxelHalfHeight);
        // Each wet voxel damps with the whole body's mass and regardless of its depth, so a higher
        // voxel count also means stronger damping.
        const engine::Vec3 damping = -body->GetPointVelocity(wp) * DAMPFER * body->mass();
        // The root makes lift rise quickly at first: a quarter submerged already gives half the
        // voxel's force.
        const engine::Vec3 force = damping + std::sqrt(k) * localArchimedesForce;
        body->AddForceAtPosition(force, wp, engine::ForceMode::Force);
        forces.emplace_back(wp, force);
    }
}

}  // namespace game
