/*
 * Declares a box collider whose centre and size are kept unscaled. The base class asks it for a
 * shape, bounds and volume and supplies the scale or matrix each time, so a scale change never
 * alters the stored fields.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (full edge lengths, object space) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 center() const { return _center; }
    void SetCenter(const Vec3& center);
    Vec3 size() const { return _size; }
    void SetSize(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool convexOnly) const override;
    Vec3 localCenter() const override { return _center; }
    Aabb ComputeBounds(const Mat4& localToWorld) const override;
    float Volume(const Vec3& scale) const override;
    void ReadShapeFields(const PrefabFields& fields) override;

private:
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
};

}  // namespace engine
