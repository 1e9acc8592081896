#pragma once
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

/// One vertex of a soft-body mesh: a point on a damped spring tied to its rest position. Positions
/// are in the object's local (mesh) coordinates; the velocity is in local units per second.
class Softbody {
public:
    int VerticeIndex = 0;
    engine::Vec3 InitialVertexPos{0.0f};
    engine::Vec3 CurrentVertexPos{0.0f};
    engine::Vec3 CurrentVelocity{0.0f};

    Softbody() = default;
    Softbody(int verticeIndex, engine::Vec3 initialVertexPos, engine::Vec3 currentVertexPos,
             engine::Vec3 currentVelocity);

    /// `CurrentVertexPos` − `InitialVertexPos`.
    engine::Vec3 GetCurrentDisplacement() const;
    /// Spring step over the frame time: the velocity loses displacement × `bounceSpeed` × dt.
    void UpdateVelocity(float bounceSpeed);
    /// Damping step over the frame time: the velocity is scaled by 1 − dt × `stiffness`.
    void Settle(float stiffness);
    /// Pushes the vertex away from `position` (scene coordinates) by `pressure` / (1 + distance²)
    /// over the current step time; `transformPoint` is the object's placement. A vertex exactly at
    /// the point gets no push.
    void ApplyVertexPressure(const engine::Transform& transformPoint, engine::Vec3 position, float pressure);

    /// The three steps above with an explicit time, seconds; the component passes the engine's.
    void UpdateVelocity(float bounceSpeed, float deltaTime);
    void Settle(float stiffness, float deltaTime);
    void ApplyVertexPressure(engine::Vec3 localPosition, float pressure, float deltaTime);
    /// Semi-implicit Euler: moves the vertex by its (already updated) velocity over `deltaTime`.
    void Move(float deltaTime);
};

}  // namespace game
