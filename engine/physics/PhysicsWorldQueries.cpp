// The scene queries of PhysicsWorld: ray casts and sphere overlaps.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

/// Which world objects a query may report.
struct QueryFilter {
    bool includeTriggers;

    bool Accepts(const btBroadphaseProxy& proxy) const {
        if (proxy.m_collisionFilterGroup == 0) return false;  // a body with no solid collider
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (object->getUserIndex() == PhysicsWorld::kOwnerBody) return true;
        if (object->getUserIndex() != PhysicsWorld::kOwnerCollider) return false;
        return includeTriggers || !static_cast<const Collider*>(object->getUserPointer())->isTrigger();
    }
};

/// The collider of a world object that a query touched, given Bullet's child or part index.
Collider* TouchedCollider(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() == PhysicsWorld::kOwnerBody)
        return static_cast<const Rigidbody*>(object.getUserPointer())->attachedColliderAt(childIndex);
    return static_cast<Collider*>(object.getUserPointer());
}

struct RayHitRecord {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
    int childIndex;
};

/// Where the segment from `from` to `to` enters the box, as a fraction of the segment; never more
/// than the true entry (an axis the segment runs along gives no bound).
float EntryFraction(const btVector3& from, const btVector3& to, const btVector3& min, const btVector3& max) {
    float entry = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float along = to[axis] - from[axis];
        if (along == 0.0f) continue;
        const float face = along > 0.0f ? min[axis] : max[axis];
        entry = std::max(entry, (face - from[axis]) / along);
    }
    return entry;
}

/// Whether a ray from `from` starts inside the object's shape, a box, deeper than kInsideDepth on
/// every axis, so that Bullet's ray test on it could find no hit: it finds where a ray enters a
/// convex shape, and a ray that starts inside one enters it nowhere. False for any other shape.
bool StartsDeepInsideBox(const btCollisionObject& object, const btVector3& from) {
    constexpr float kInsideDepth = 0.05f;
    const btCollisionShape& shape = *object.getCollisionShape();
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3& half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    const btVector3 start = object.getWorldTransform().invXform(from);
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(start[axis]) < half[axis] - kInsideDepth)) return false;
    return true;
}

/// Collects the hits of a ray; keeps only the nearest when `closestOnly`.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(QueryFilter filter, bool closestOnly, std::vector<RayHitRecord>* all, const btVector3& from,
                 const btVector3& to)
        : _filter(filter), _closestOnly(closestOnly), _all(all), _from(from), _to(to), _length((to - from).length()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return _filter.Accepts(*proxy) && !(_closestOnly && hasHit() && BeyondClosest(*proxy)) &&
               !StartsDeepInsideBox(*static_cast<const btCollisionObject*>(proxy->m_clientObject), _from);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const int childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const RayHitRecord record{object, result.m_hitFraction, normal, childIndex};
        m_collisionObject = object;
        if (_closestOnly) {
            m_closestHitFraction = result.m_hitFraction;
            closest = record;
            return result.m_hitFraction;
        }
        _all->push_back(record);
        return m_closestHitFraction;  // keep looking along the whole ray
    }

    RayHitRecord closest{};

private:
    /// Whether the object's shape, where it stands now, lies wholly beyond the nearest hit so far
    /// (by more than kBeyondSlack), so that no hit on it could be taken: the result is the same
    /// without testing it. Its own bounds are taken, not the broadphase's, which may lag behind.
    bool BeyondClosest(const btBroadphaseProxy& proxy) const {
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        btVector3 min, max;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        return (EntryFraction(_from, _to, min, max) - m_closestHitFraction) * _length > kBeyondSlack;
    }

    /// Scene units: far more than the distance by which Bullet's ray tests may place a hit in
    /// front of a shape's bounds.
    static constexpr float kBeyondSlack = 0.01f;

    QueryFilter _filter;
    bool _closestOnly;
    std::vector<RayHitRecord>* _all;
    btVector3 _from, _to;
    float _length;
};

RaycastHit MakeHit(const RayHitRecord& record, const Vec3& origin, const Vec3& unit, float maxDistance) {
    RaycastHit hit;
    hit.distance = record.fraction * maxDistance;
    hit.point = origin + unit * hit.distance;
    hit.normal = glm::normalize(FromBullet(record.normal));
    hit.collider = TouchedCollider(*record.object, record.childIndex);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return hit;
}

/// Whether a sphere reaches into a box as Bullet's convex test decides it (GJK, then EPA when the
/// centre is inside): the box's core, its half extents less its margin, rounded by that margin,
/// within the sphere's radius of the centre. Worked out directly it costs a few dozen instructions
/// where Bullet's iterations cost tens of thousands.
bool SphereReachesBox(const btVector3& centre, float radius, const btBoxShape& box, const btTransform& pose) {
    const btVector3 local = pose.invXform(centre);
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    btVector3 outside(0.0f, 0.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
        outside[axis] = local[axis] - std::clamp(local[axis], -half[axis], half[axis]);
    return outside.length() <= radius + box.getMargin();
}

/// Collects the colliders that reach into a probe shape, each once. A sphere probe decides the
/// boxes it meets itself; every other shape goes through Bullet's contact test.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(QueryFilter filter, const btCollisionObject& probe, const btSphereShape* sphere,
                     std::vector<Collider*>& found)
        : _filter(filter), _probe(probe), _sphere(sphere), _found(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!_filter.Accepts(*proxy)) return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!_sphere || object.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        // Bullet names no part of a shape that is not a compound: child index -1, as its test would.
        if (SphereReachesBox(_probe.getWorldTransform().getOrigin(), _sphere->getRadius(),
                             *static_cast<const btBoxShape*>(object.getCollisionShape()), object.getWorldTransform()))
            Add(TouchedCollider(object, -1));
        return false;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // A contact test also reports the closest points of shapes that are apart: they do not overlap.
        if (point.getDistance() > 0.0f) return 0;
        const bool probeFirst = wrap0->getCollisionObject() == &_probe;
        const btCollisionObject& other = *(probeFirst ? wrap1 : wrap0)->getCollisionObject();
        Add(TouchedCollider(other, probeFirst ? index1 : index0));
        return 0;
    }

private:
    void Add(Collider* collider) const {
        if (collider && std::find(_found.begin(), _found.end(), collider) == _found.end()) _found.push_back(collider);
    }

    QueryFilter _filter;
    const btCollisionObject& _probe;
    const btSphereShape* _sphere;
    std::vector<Collider*>& _found;
};

}  // namespace

void PhysicsWorld::RefreshQueryBounds() {
    // Bullet updates the broadphase at the start of a step; after it, moved bodies lag behind.
    if (!_queryBoundsStale) return;
    _queryBoundsStale = false;
    if (_objectAddedSinceStep) {
        _world->updateAabbs();
        return;
    }
    // A collider's own object (scenery, a trigger) moves only before a step, and the step's update
    // left its bounds as they are: updating them again would leave the broadphase unchanged. The
    // bodies are updated in Bullet's order, as its full update would.
    const btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getUserIndex() != kOwnerCollider) _world->updateSingleAabb(objects[i]);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           QueryTriggers triggers) {
    if (glm::length(direction) <= 0.0f || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kUnlimitedRayLength);
    RefreshQueryBounds();
    const Vec3 unit = glm::normalize(direction);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * maxDistance);
    RayCollector collector({triggers == QueryTriggers::Collide}, true, nullptr, from, to);
    _world->rayTest(from, to, collector);
    if (!collector.hasHit()) return false;
    hit = MakeHit(collector.closest, origin, unit, maxDistance);
    return hit.collider != nullptr;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, QueryTriggers triggers,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    if (glm::length(direction) <= 0.0f || !(maxDistance > 0.0f)) return;
    maxDistance = std::min(maxDistance, kUnlimitedRayLength);
    RefreshQueryBounds();
    const Vec3 unit = glm::normalize(direction);
    std::vector<RayHitRecord> records;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * maxDistance);
    RayCollector collector({triggers == QueryTriggers::Collide}, false, &records, from, to);
    _world->rayTest(from, to, collector);
    for (const RayHitRecord& record : records) {
        RaycastHit hit = MakeHit(record, origin, unit, maxDistance);
        if (hit.collider) hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, QueryTriggers triggers,
                                 std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!(radius > 0.0f)) return;
    RefreshQueryBounds();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    OverlapCollector collector({triggers == QueryTriggers::Collide}, probe, &sphere, colliders);
    _world->contactTest(&probe, collector);
    // Registration order: the same scene gives the same list.
    std::sort(colliders.begin(), colliders.end(), [](const Collider* a, const Collider* b) { return a->_serial < b->_serial; });
}

}  // namespace engine
