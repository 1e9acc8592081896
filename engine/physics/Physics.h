#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Scene queries against the running engine's physics world. Colliders that are switched off are
/// never reported; a ray that starts inside a shape does not report that shape; triggers are
/// reported only with QueryTriggers::Collide. `direction` need not be unit; distances are along
/// the unit direction. Queries see bodies as the last step left them.
class Physics {
public:
    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);

    /// Closest hit within `maxDistance`, or false.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kUnlimitedRayLength, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimitedRayLength,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every hit within `maxDistance`, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kUnlimitedRayLength,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders whose shapes reach into the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    /// As above into `colliders` (cleared first), so that a query each frame allocates nothing.
    static void OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& colliders,
                              QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace engine
