#pragma once
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// Largest length of a ray that is "unlimited": the scene is far smaller, and Bullet's single
/// precision stays accurate over it.
inline constexpr float kUnlimitedRayLength = 10000.0f;

/// One hit of a ray: world point, world surface normal (unit, facing the ray), distance from the
/// ray's origin along its unit direction, the collider hit and the body it belongs to (or null).
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
