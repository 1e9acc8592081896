/*
 * Turns a centre and an edge-length size into a Bullet box, world bounds and a volume. The Bullet
 * shape is centred on its own origin; the offset reaches the base class through localCenter.
 * Setters store the value and then ask the base class to rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
/// Bullet keeps a box's margin inside its faces; a thin box gets a thinner margin.
constexpr float kBoxMargin = 0.04f;
}  // namespace

void BoxCollider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale, bool) const {
    // The absolute value keeps the extents positive under a mirroring scale.
    const Vec3 halfExtents = glm::abs(_size * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    const float smallest = std::min(halfExtents.x, std::min(halfExtents.y, halfExtents.z));
    // Half extents of (1, 1, 0.08) give a margin of 0.02; from 0.16 upwards the full 0.04 applies.
    box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
    return box;
}

Aabb BoxCollider::ComputeBounds(const Mat4& localToWorld) const {
    const Vec3 half = _size * 0.5f;
    Aabb bounds;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the sign on one axis: corner 5 is +x, -y, +z.
        const Vec3 local = _center + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                          corner & 4 ? half.z : -half.z);
        const Vec3 world(localToWorld * Vec4(local, 1.0f));
        // Starting from a real corner keeps the origin out of the bounds.
        if (corner == 0)
            bounds = {world, world};
        else
            bounds.Encapsulate(world);
    }
    return bounds;
}

float BoxCollider::Volume(const Vec3& scale) const {
    const Vec3 size = glm::abs(_size * scale);
    return size.x * size.y * size.z;
}

void BoxCollider::ReadShapeFields(const PrefabFields& fields) {
    // Written directly rather than through the setters, because Collider::ReadFields rebuilds once
    // afterwards.
    _center = fields.Vector3("center", _center);
    _size = fields.Vector3("size", _size);
}

}  // namespace engine
