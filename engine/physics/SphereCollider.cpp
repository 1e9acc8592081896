/*
 * Turns a centre and a radius into a Bullet sphere, a world-space box and a volume. All three take
 * their size from ScaledRadius, so they agree under one scale. The shape is made around its own
 * origin, while localCenter hands out the centre separately.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <numbers>

namespace engine {

void SphereCollider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

// Signs are dropped, so that mirroring leaves the size positive: radius 0.5 at scale (1, -3, 2)
// gives 1.5.
float SphereCollider::ScaledRadius(const Vec3& scale) const {
    const Vec3 magnitude = glm::abs(scale);
    return std::abs(_radius) * std::max(magnitude.x, std::max(magnitude.y, magnitude.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale, bool) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

Aabb SphereCollider::ComputeBounds(const Mat4& localToWorld) const {
    const Vec3 centre(localToWorld * Vec4(_center, 1.0f));
    const Vec3 scale(glm::length(Vec3(localToWorld[0])), glm::length(Vec3(localToWorld[1])),
                     glm::length(Vec3(localToWorld[2])));
    const Vec3 extent(ScaledRadius(scale));
    return {centre - extent, centre + extent};
}

float SphereCollider::Volume(const Vec3& scale) const {
    const float radius = ScaledRadius(scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
}

void SphereCollider::ReadShapeFields(const PrefabFields& fields) {
    _center = fields.Vector3("center", _center);
    _radius = fields.Float("radius", _radius);
}

}  // namespace engine
