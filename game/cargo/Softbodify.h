#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/cargo/Softbody.h"

namespace engine {
class Mesh;
class MeshFilter;
class PrefabFields;
}  // namespace engine

namespace game {

/// Makes the drawn mesh of its object wobble like jelly: every vertex is a damped spring tied to
/// its rest position (a `Softbody`), contacts push the vertices near each contact point away and
/// the springs pull them back. Only the drawn mesh changes; colliders and body are untouched.
///
/// The settings are expected to keep `stiffness` × frame time below 1; above it the velocity flips
/// sign every frame. With all three at 0 nothing ever moves.
///
/// Once every vertex is within `kRestOffset` of its rest position and slower than `kRestSpeed`,
/// the vertices are put exactly at rest and the mesh is written one last time; until something
/// moves them again the mesh (and its normals) is not rewritten, so a jelly at rest costs little.
class Softbodify : public engine::Component {
public:
    /// Spring constant: acceleration per unit of displacement, 1/s².
    float bounceSpeed = 0.0f;
    /// Pressure applied at each contact point.
    float fallForce = 0.0f;
    /// Damping rate, 1/s.
    float stiffness = 0.0f;
    engine::Ref<engine::MeshFilter> meshFilter;
    /// The object's own mesh instance, so that the shared model mesh stays untouched; owned by `meshFilter`.
    engine::Mesh* mesh = nullptr;
    /// One state per mesh vertex, in vertex order; sized once at start.
    std::vector<Softbody> softbodyVertices;
    /// The positions written to the mesh each frame, in vertex order; sized once at start.
    std::vector<engine::Vec3> currentMeshVertices;

    /// A contact point q is pushed from c + (q − c) × 1.1, c being the object's position: a little
    /// beyond the surface, seen from the object's own centre.
    static constexpr float kContactPointScale = 1.1f;
    /// Scene units (mesh-local) and units per second below which a vertex counts as at rest.
    static constexpr float kRestOffset = 1e-4f;
    static constexpr float kRestSpeed = 1e-3f;

    /// Where a contact at `contactPoint` (scene coordinates) pushes from, for an object at `centre`.
    static engine::Vec3 PressurePoint(engine::Vec3 contactPoint, engine::Vec3 centre);

    Softbodify() = default;
    /// Copies the settings only: the copy takes its own mesh when it starts.
    Softbodify(const Softbodify& other);

    /// Pushes every vertex away from `point` (scene coordinates) with `pressure`, in vertex order.
    void ApplyPressureToPoint(engine::Vec3 point, float pressure);

    /// Fields: bounceSpeed, fallForce, stiffness.
    void ReadFields(const engine::PrefabFields& fields);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void GetVertices();
    void UpdateVertices();
    /// Writes `currentMeshVertices` to the mesh, then its bounds, normals and tangents, in that order.
    void WriteMesh();
    /// Puts every vertex exactly at its rest position, still.
    void SettleAll();

    /// The mesh shows the rest shape, and no vertex has moved since.
    bool _restWritten = false;
    /// A push has changed vertex velocities since the last update.
    bool _pushed = false;
};

}  // namespace game
