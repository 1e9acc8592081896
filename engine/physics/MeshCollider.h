#pragma once
#include <functional>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshData.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

/// A collider made of a mesh. Convex: the hull of its vertices. Not convex: the triangle mesh,
/// for static scenery; on a moving body a non-convex mesh collides as its hull, and ray casts
/// against this collider alone use the triangles. `convex` can be switched at run time.
class MeshCollider : public Collider {
public:
    /// Finds the mesh of an object that has none set (the scene layer reads its mesh filter).
    using MeshSource = std::function<std::shared_ptr<const MeshData>(const GameObject&)>;
    static void SetMeshSource(MeshSource source);

    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    bool convex() const { return _convex; }
    void SetConvex(bool convex);
    /// Null until set or found through the mesh source.
    const std::shared_ptr<const MeshData>& mesh() const;
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool convexOnly) const override;
    Vec3 localCenter() const override { return Vec3(0.0f); }
    Aabb ComputeBounds(const Mat4& localToWorld) const override;
    float Volume(const Vec3& scale) const override;
    const btCollisionShape* QueryShape() const override;
    void ReadShapeFields(const PrefabFields& fields) override;

private:
    bool HasTriangles() const;
    std::unique_ptr<btCollisionShape> CreateTriangleShape(const Vec3& scale) const;
    void EnsureTriangleMesh() const;

    bool _convex = false;
    mutable std::shared_ptr<const MeshData> _mesh;
    // Unscaled triangle mesh, built once per mesh and shared by the scaled shapes.
    mutable std::unique_ptr<btTriangleIndexVertexArray> _triangles;
    mutable std::unique_ptr<btBvhTriangleMeshShape> _triangleShape;
    mutable std::unique_ptr<btCollisionShape> _queryShape;
    mutable Vec3 _queryShapeScale{0.0f};
};

}  // namespace engine
