#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PrefabFields.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// A pose relative to some frame: rotation and translation, no scale.
struct Placement {
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
    bool operator==(const Placement&) const = default;
};

/// Base of the collision shapes. A collider belongs to the nearest enabled Rigidbody on its object
/// or its ancestors (it is then part of that body's compound shape), or it is static scenery.
/// A trigger collider reports overlaps instead of colliding; on a body it moves with the body and
/// adds nothing to its mass or collisions. Switching the component off (SetEnabled(false)) or
/// deactivating its object takes it out of contacts and queries at once, with no exit callbacks.
/// Shapes scale with the object's world scale (rotation skew ignored).
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    /// The body this collider is part of, or null for static scenery (and while switched off).
    Rigidbody* attachedRigidbody() const { return _body; }
    /// World axis-aligned bounds of the shape as its transform stands now.
    Aabb bounds() const;
    /// Casts a ray against this collider alone, at the pose its transform has now. `direction`
    /// need not be unit; `maxDistance` is along the unit direction. False for a switched-off collider.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = kUnlimitedRayLength) const;

    /// Reads `isTrigger` and the shape fields of the subclass.
    void ReadFields(const PrefabFields& fields);

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A new shape for the given world scale. `convexOnly` when it is part of a moving body.
    /// Null when there is nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool convexOnly) const = 0;
    /// The shape's centre in the object's local space (scaled by the object's scale).
    virtual Vec3 localCenter() const = 0;
    /// World bounds of the shape placed by `localToWorld` (the object's matrix).
    virtual Aabb ComputeBounds(const Mat4& localToWorld) const = 0;
    /// Volume of the shape at this scale, m³ (weights the automatic centre of mass).
    virtual float Volume(const Vec3& scale) const = 0;
    /// The shape single-collider ray casts use (a concave mesh may differ from the body's hull).
    virtual const btCollisionShape* QueryShape() const;
    virtual void ReadShapeFields(const PrefabFields& fields) = 0;
    /// Rebuilds the shape after a change of its dimensions, so contacts and queries see it at once.
    void ShapeChanged();
    /// Leaves the physics world (idempotent); a subclass calls it first in its destructor.
    void LeaveWorld();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isRegistered() const { return _world != nullptr; }
    /// Product of the local scales up to the root.
    Vec3 WorldScale() const;
    /// World pose of the shape's centre.
    Placement WorldPlacement() const;
    /// Pose of the shape's centre relative to the body's object, in the body's scaled local space;
    /// false when the body's object is no longer an ancestor.
    bool PlacementInBody(Placement& placement) const;
    void BuildShape();
    /// Creates or removes this collider's own world object (static scenery or any trigger).
    void RefreshOwnObject();
    void DestroyOwnObject();

    bool _isTrigger = false;

    // Run-time state, never copied.
    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // static scenery and triggers only
    Vec3 _shapeScale{1.0f};
    bool _shapeConvexOnly = false;
    Placement _placement;  // world pose for an own object, pose in the body otherwise
    bool _objectStill = false;  // static scenery that did not move before this step
    uint32_t _serial = 0;
};

}  // namespace engine
