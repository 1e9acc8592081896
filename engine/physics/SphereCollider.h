#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` (object space, scaled by the largest axis of the world scale) around `center`.
class SphereCollider : public Collider {
public:
    Vec3 center() const { return _center; }
    void SetCenter(const Vec3& center);
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool convexOnly) const override;
    Vec3 localCenter() const override { return _center; }
    Aabb ComputeBounds(const Mat4& localToWorld) const override;
    float Volume(const Vec3& scale) const override;
    void ReadShapeFields(const PrefabFields& fields) override;

private:
    float ScaledRadius(const Vec3& scale) const;
    Vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
