/*
 * Ties a scene component to Bullet: enabling adds the collider to the physics world, disabling or
 * destroying removes it. A solid collider with a rigidbody becomes part of that body's shape,
 * while a trigger or a collider without a body gets its own collision object. Shape edits pass
 * through ShapeChanged, which rebuilds the shape and then refreshes whichever of the two uses it.
 * Outside a world, edits only store values.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

// World membership and Bullet objects are not taken from the source; the copy joins a world
// through its own OnEnable.
Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger) {}

// The derived part is already gone here, so nothing on the removal path may rely on a subclass
// override.
Collider::~Collider() { LeaveWorld(); }

void Collider::LeaveWorld() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (!_world) return;
    // A different kind of world object: it leaves and comes back, as a new one.
    PhysicsWorld* world = _world;
    world->RemoveCollider(*this);
    world->AddCollider(*this);
}

void Collider::ReadFields(const PrefabFields& fields) {
    SetIsTrigger(fields.Bool("isTrigger", _isTrigger));
    ReadShapeFields(fields);
    // One rebuild after all fields are stored; a trigger change above may already have re-added
    // the collider with the old dimensions.
    ShapeChanged();
}

void Collider::OnEnable() { PhysicsWorld::Require().AddCollider(*this); }

void Collider::OnDisable() { LeaveWorld(); }

Aabb Collider::bounds() const { return ComputeBounds(transform().localToWorldMatrix()); }

const btCollisionShape* Collider::QueryShape() const { return _shape.get(); }

// Tests this collider alone, through a temporary collision object, so other colliders cannot block
// the ray. On a miss, hit is left untouched.
bool Collider::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const {
    if (!_world || glm::length(direction) <= 0.0f || maxDistance <= 0.0f) return false;
    const btCollisionShape* shape = QueryShape();
    if (!shape) return false;
    const Vec3 unit = glm::normalize(direction);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * maxDistance);
    // The pose comes from the transform as it is now, so a move made since the last physics step
    // counts.
    const Placement pose = WorldPlacement();
    const btTransform shapePose = ToBullet(pose.position, pose.rotation);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(shape));
    probe.setWorldTransform(shapePose);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, shape, shapePose, result);
    if (!result.hasHit()) return false;
    hit.point = FromBullet(result.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(result.m_hitNormalWorld));
    // The ray is exactly maxDistance long, so a fraction of 0.25 with maxDistance 8 is a distance
    // of 2.
    hit.distance = result.m_closestHitFraction * maxDistance;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = _body;
    return true;
}

void Collider::ShapeChanged() {
    if (!_world) return;
    std::unique_ptr<btCollisionShape> retired = std::move(_shape);  // alive until nothing uses it
    BuildShape();
    if (_body && !_isTrigger)
        _body->RebuildShape();
    else
        RefreshOwnObject();
}

Vec3 Collider::WorldScale() const { return transform().lossyScale(); }

Placement Collider::WorldPlacement() const {
    return {transform().TransformPoint(localCenter()), transform().rotation()};
}

// Carries the collider's centre up the hierarchy into the body's space, and needs _body set. The
// loop stops before the body's own transform, so the body's scale is not in the result. A centre
// of (1,0,0) on a child with scale 2 and position (0,3,0) gives (2,3,0).
bool Collider::PlacementInBody(Placement& placement) const {
    Vec3 position = localCenter();
    Quat rotation = IdentityQuat();
    const Transform* bodyTransform = &_body->transform();
    for (const Transform* at = &transform(); at != bodyTransform; at = at->parent()) {
        // The root was passed without meeting the body, so the body is not an ancestor; placement
        // stays unwritten.
        if (!at) return false;
        position = at->localPosition + at->localRotation * (at->localScale * position);
        rotation = at->localRotation * rotation;
    }
    placement = {position, rotation};
    return true;
}

void Collider::BuildShape() {
    // The scale and convex flag are kept as a record of what the current shape was built from.
    // Only a solid collider on a body asks for a convex shape.
    _shapeScale = WorldScale();
    _shapeConvexOnly = _body != nullptr && !_isTrigger;
    _shape = CreateShape(_shapeScale, _shapeConvexOnly);
}

void Collider::RefreshOwnObject() {
    DestroyOwnObject();
    // A solid collider on a body is already in the body's shape; an object of its own would
    // collide a second time.
    if (!_shape || (_body && !_isTrigger)) return;
    _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape.get());
    _placement = WorldPlacement();
    _object->setWorldTransform(ToBullet(_placement.position, _placement.rotation));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    _object->setCollisionFlags(flags);
    // Bullet skips a pair when both objects are inactive, so an always active trigger keeps its
    // overlap with a sleeping body.
    if (_isTrigger) _object->setActivationState(DISABLE_DEACTIVATION);
    _object->setUserPointer(this);
    _object->setUserIndex(PhysicsWorld::kOwnerCollider);
    _object->setUserIndex2(static_cast<int>(_serial));
    _objectStill = false;
    // A trigger usually overlaps the body that carries it, and that pair must not be reported.
    if (_body && _body->_body) _object->setIgnoreCollisionCheck(_body->_body.get(), true);
    // A body here implies a trigger, because solid colliders on a body returned above.
    const int group = _isTrigger ? (_body ? PhysicsWorld::kGroupTriggerOnBody : PhysicsWorld::kGroupTrigger)
                                 : PhysicsWorld::kGroupStatic;
    // Added last, because Bullet takes the bounds from the shape and pose set above.
    _world->AddObject(*_object, group, PhysicsWorld::MaskOf(group));
}

void Collider::DestroyOwnObject() {
    if (!_object) return;
    // The world holds a plain pointer to the object, so removal must come before the reset, while
    // _world is still set.
    _world->RemoveObject(*_object);
    _object.reset();
}

}  // namespace engine
