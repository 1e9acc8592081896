/*
 * Simulates a jelly-like mesh on the CPU. Start takes the mesh and records its vertices as the
 * rest shape; collisions then add velocity to those vertex states, and Update steps them and
 * writes the positions back. Two flags, _pushed and _restWritten, let Update skip the work while
 * the shape is still.
 */
#include "game/cargo/Softbodify.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"

namespace game {

// Sharing the mesh pointer would let two components write to one mesh. The copy's pointer stays
// null, so its Update does nothing before its own Start.
Softbodify::Softbodify(const Softbodify& other)
    : Component(other), bounceSpeed(other.bounceSpeed), fallForce(other.fallForce), stiffness(other.stiffness) {}

void Softbodify::ReadFields(const engine::PrefabFields& fields) {
    bounceSpeed = fields.Float("bounceSpeed", bounceSpeed);
    fallForce = fields.Float("fallForce", fallForce);
    stiffness = fields.Float("stiffness", stiffness);
}

void Softbodify::Start() {
    meshFilter = engine::MakeRef(GetComponent<engine::MeshFilter>());
    if (!meshFilter) return;
    mesh = &meshFilter->mesh();
    GetVertices();
}

void Softbodify::GetVertices() {
    const std::vector<engine::Vec3>& vertices = mesh->vertices();
    softbodyVertices.clear();
    softbodyVertices.reserve(vertices.size());
    currentMeshVertices = vertices;
    for (size_t i = 0; i < vertices.size(); ++i)
        softbodyVertices.emplace_back(static_cast<int>(i), vertices[i], vertices[i], engine::Vec3(0.0f));
}

void Softbodify::Update() {
    if (mesh && meshFilter) UpdateVertices();
}

void Softbodify::UpdateVertices() {
    // At rest every spring step leaves each vertex exactly where it is, still: nothing to do
    // until a push moves one.
    if (_restWritten && !_pushed) return;
    // Cleared before stepping, so a push that arrives later forces another pass.
    _pushed = false;
    const float dt = engine::Time::deltaTime();
    bool atRest = true;
    for (Softbody& vertex : softbodyVertices) {
        // Spring, damping, then movement, so the position uses the new velocity. With displacement
        // 0.1, bounceSpeed 100, stiffness 5 and dt 0.02, the velocity goes from 0 to -0.2, then
        // -0.18, and the displacement becomes 0.0964.
        vertex.UpdateVelocity(bounceSpeed, dt);
        vertex.Settle(stiffness, dt);
        vertex.Move(dt);
        currentMeshVertices[static_cast<size_t>(vertex.VerticeIndex)] = vertex.CurrentVertexPos;
        // Speed is tested as well as offset, because a vertex swinging through its rest position
        // has no offset for an instant. One vertex over either limit keeps the whole mesh active.
        atRest = atRest && glm::length(vertex.GetCurrentDisplacement()) < kRestOffset &&
                 glm::length(vertex.CurrentVelocity) < kRestSpeed;
    }
    if (!atRest) {
        _restWritten = false;
        WriteMesh();
    } else if (!_restWritten) {
        SettleAll();
        WriteMesh();
        _restWritten = true;
    }
}

void Softbodify::SettleAll() {
    for (Softbody& vertex : softbodyVertices) {
        vertex.CurrentVertexPos = vertex.InitialVertexPos;
        vertex.CurrentVelocity = engine::Vec3(0.0f);
        currentMeshVertices[static_cast<size_t>(vertex.VerticeIndex)] = vertex.InitialVertexPos;
    }
}

void Softbodify::WriteMesh() {
    mesh->SetVertices(currentMeshVertices);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    // Tangents are built against the normals, so they come after them.
    mesh->RecalculateTangents();
}

engine::Vec3 Softbodify::PressurePoint(engine::Vec3 contactPoint, engine::Vec3 centre) {
    // With the centre at the origin, a contact at (0, -1, 0) pushes from (0, -1.1, 0). Starting
    // outside the surface drives the vertices near the contact inward.
    return centre + (contactPoint - centre) * kContactPointScale;
}

void Softbodify::OnCollisionEnter(engine::Collision& collision) {
    const engine::Vec3 centre = transform().position();
    for (const engine::ContactPoint& contact : collision.contacts())
        ApplyPressureToPoint(PressurePoint(contact.point, centre), fallForce);
}

void Softbodify::ApplyPressureToPoint(engine::Vec3 point, float pressure) {
    _pushed = true;
    // Pushes add up over several contacts. Before Start, or without a mesh filter, the list is
    // empty and nothing is pushed.
    for (Softbody& vertex : softbodyVertices) vertex.ApplyVertexPressure(transform(), point, pressure);
}

}  // namespace game
