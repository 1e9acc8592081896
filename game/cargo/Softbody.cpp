/*
 * Holds the arithmetic of one spring-bound vertex. Pressure, spring and damping change only the
 * velocity, and Move alone turns velocity into position, so it belongs last in a step. The
 * overloads without a time argument fetch the engine's frame time and forward to the explicit
 * ones.
 */
#include "game/cargo/Softbody.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

/// The unit vector along `v`, or the zero vector for the zero vector (glm would give NaN).
engine::Vec3 NormalizedOrZero(engine::Vec3 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vec3(0.0f);
}

}  // namespace

Softbody::Softbody(int verticeIndex, engine::Vec3 initialVertexPos, engine::Vec3 currentVertexPos,
                   engine::Vec3 currentVelocity)
    : VerticeIndex(verticeIndex),
      InitialVertexPos(initialVertexPos),
      CurrentVertexPos(currentVertexPos),
      CurrentVelocity(currentVelocity) {}

engine::Vec3 Softbody::GetCurrentDisplacement() const { return CurrentVertexPos - InitialVertexPos; }

void Softbody::UpdateVelocity(float bounceSpeed) { UpdateVelocity(bounceSpeed, engine::Time::deltaTime()); }

void Softbody::Settle(float stiffness) { Settle(stiffness, engine::Time::deltaTime()); }

void Softbody::ApplyVertexPressure(const engine::Transform& transformPoint, engine::Vec3 position, float pressure) {
    // The point is brought into mesh coordinates first, because the vertex positions are local;
    // the distance is therefore measured in local units too.
    ApplyVertexPressure(transformPoint.InverseTransformPoint(position), pressure, engine::Time::deltaTime());
}

void Softbody::UpdateVelocity(float bounceSpeed, float deltaTime) {
    CurrentVelocity -= GetCurrentDisplacement() * bounceSpeed * deltaTime;
}

// Stiffness 5 with a step of 0.02 keeps 0.9 of the velocity; a product of exactly 1 stops the
// vertex.
void Softbody::Settle(float stiffness, float deltaTime) { CurrentVelocity *= 1.0f - deltaTime * stiffness; }

void Softbody::ApplyVertexPressure(engine::Vec3 localPosition, float pressure, float deltaTime) {
    const engine::Vec3 away = CurrentVertexPos - localPosition;
    // The added 1 keeps the push finite at distance zero. Pressure 10 gives 5 at distance 1 and 2
    // at distance 2.
    const float push = pressure / (1.0f + glm::dot(away, away));
    CurrentVelocity += NormalizedOrZero(away) * push * deltaTime;
}

void Softbody::Move(float deltaTime) { CurrentVertexPos += CurrentVelocity * deltaTime; }

}  // namespace game
