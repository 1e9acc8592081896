/*
 * Static front for the physics world: each call finds the world through PhysicsWorld::Require and
 * passes its arguments on, so no state is kept here. Require adds a world when the running engine
 * has none yet, which means that even reading the gravity can create one.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vec3 Physics::gravity() { return PhysicsWorld::Require().gravity(); }

void Physics::SetGravity(const Vec3& gravity) { PhysicsWorld::Require().SetGravity(gravity); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      QueryTriggers triggers) {
    return PhysicsWorld::Require().Raycast(origin, direction, hit, maxDistance, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, QueryTriggers triggers) {
    // The yes-or-no form does the same closest-hit search and drops the result.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Require().RaycastAll(origin, direction, maxDistance, triggers, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, QueryTriggers triggers) {
    // Allocates a list for each call; the overload below reuses the caller's.
    std::vector<Collider*> colliders;
    OverlapSphere(centre, radius, colliders, triggers);
    return colliders;
}

void Physics::OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& colliders,
                            QueryTriggers triggers) {
    PhysicsWorld::Require().OverlapSphere(centre, radius, triggers, colliders);
}

}  // namespace engine
