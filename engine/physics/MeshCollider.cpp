/*
 * Builds Bullet shapes from a mesh: a convex hull, or a triangle mesh for scenery that is not
 * convex. The unscaled triangle shape is built on first need and wrapped once per scale, and the
 * wrappers point into it, as it points into the mesh data. Replacing or destroying the mesh
 * therefore has an order to keep: the shapes in the world go first, the data under them last. Ray
 * casts against this collider alone use the triangles even where a body uses the hull.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
MeshCollider::MeshSource& DefaultMeshSource() {
    static MeshCollider::MeshSource source;
    return source;
}
}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) { DefaultMeshSource() = std::move(source); }

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(const MeshCollider& other) : Collider(other), _convex(other._convex), _mesh(other._mesh) {}

MeshCollider::~MeshCollider() {
    // Leave the world while the triangle data the shapes point into still exists.
    LeaveWorld();
}

const std::shared_ptr<const MeshData>& MeshCollider::mesh() const {
    // Only a mesh that was found is cached; while the source returns null, each call asks it
    // again.
    if (!_mesh && gameObject() && DefaultMeshSource()) _mesh = DefaultMeshSource()(*gameObject());
    return _mesh;
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    // The old triangles stay alive until the shapes built on them are replaced.
    auto oldTriangles = std::move(_triangles);
    // Moving out leaves the members null, so that EnsureTriangleMesh builds from the new mesh. The
    // locals die in reverse order: the scaled query shape, the triangle shape it wraps, then the
    // triangle array.
    auto oldTriangleShape = std::move(_triangleShape);
    auto oldQueryShape = std::move(_queryShape);
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    auto data = std::make_shared<MeshData>();
    data->vertices = std::move(vertices);
    data->indices = std::move(indices);
    SetMesh(std::move(data));
}

bool MeshCollider::HasTriangles() const {
    const auto& data = mesh();
    return data && data->indices.size() >= 3 && !data->vertices.empty();
}

// Call only when HasTriangles is true, since the mesh and its first vertex are read unchecked. Six
// indices make two triangles, each 12 bytes after the last.
void MeshCollider::EnsureTriangleMesh() const {
    if (_triangleShape) return;
    const MeshData& data = *mesh();
    // Bullet reads the mesh through these pointers and never writes to them.
    _triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data.indices.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(data.indices.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(data.vertices.size()),
        const_cast<btScalar*>(&data.vertices[0].x), static_cast<int>(sizeof(Vec3)));
    _triangleShape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateTriangleShape(const Vec3& scale) const {
    EnsureTriangleMesh();
    // The scaled shape refers to the shared one without owning it, so _triangleShape must outlive
    // it.
    return std::make_unique<btScaledBvhTriangleMeshShape>(_triangleShape.get(), ToBullet(scale));
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale, bool convexOnly) const {
    const auto& data = mesh();
    if (!data || data->vertices.empty()) return nullptr;
    // A mesh without a full triangle also falls through to the hull, which needs positions only.
    if (!_convex && !convexOnly && HasTriangles()) return CreateTriangleShape(scale);
    auto hull = std::make_unique<btConvexHullShape>();
    // The scale is baked into the points: (1, 2, 3) at scale (2, 1, 1) is added as (2, 2, 3).
    // Passing false puts off the bounds, which are then computed once after the loop.
    for (const Vec3& vertex : data->vertices) hull->addPoint(ToBullet(vertex * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

const btCollisionShape* MeshCollider::QueryShape() const {
    if (_convex || !HasTriangles()) return Collider::QueryShape();
    const Vec3 scale = transform().lossyScale();
    // The cached shape serves until the world scale changes; SetMesh empties it as well.
    if (!_queryShape || _queryShapeScale != scale) {
        _queryShape = CreateTriangleShape(scale);
        _queryShapeScale = scale;
    }
    return _queryShape.get();
}

Aabb MeshCollider::ComputeBounds(const Mat4& localToWorld) const {
    const auto& data = mesh();
    const Vec3 origin(localToWorld * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!data || data->vertices.empty()) return {origin, origin};
    Aabb bounds{Vec3(localToWorld * Vec4(data->vertices[0], 1.0f)), Vec3(localToWorld * Vec4(data->vertices[0], 1.0f))};
    for (const Vec3& vertex : data->vertices) bounds.Encapsulate(Vec3(localToWorld * Vec4(vertex, 1.0f)));
    return bounds;
}

// Uses the box around the scaled vertices, not the enclosed volume: a unit cube at scale (2, 1, 3)
// gives 6, and so does any mesh that spans the same box.
float MeshCollider::Volume(const Vec3& scale) const {
    const auto& data = mesh();
    if (!data || data->vertices.empty()) return 0.0f;
    Aabb box{data->vertices[0] * scale, data->vertices[0] * scale};
    for (const Vec3& vertex : data->vertices) box.Encapsulate(vertex * scale);
    const Vec3 size = box.size();
    return size.x * size.y * size.z;
}

void MeshCollider::ReadShapeFields(const PrefabFields& fields) {
    _convex = fields.Bool("convex", _convex);
    if (!fields.Has("vertices")) return;
    // The new mesh is filled aside and handed over at the end, so a bad entry throws while the old
    // mesh is still in place.
    auto data = std::make_shared<MeshData>();
    for (const auto& vertex : fields.Raw("vertices")) {
        if (!vertex.is_array() || vertex.size() != 3)
            throw std::runtime_error("MeshCollider: field 'vertices' must hold [x, y, z] entries");
        data->vertices.emplace_back(vertex[0].get<float>(), vertex[1].get<float>(), vertex[2].get<float>());
    }
    if (fields.Has("indices"))
        for (const auto& index : fields.Raw("indices")) {
            const auto value = index.get<uint32_t>();
            if (value >= data->vertices.size())
                throw std::runtime_error("MeshCollider: field 'indices' names a vertex that does not exist");
            data->indices.push_back(value);
        }
    // Seven indices are refused; none at all is accepted and leaves a mesh that can only become a
    // hull.
    if (data->indices.size() % 3 != 0)
        throw std::runtime_error("MeshCollider: field 'indices' must hold three indices per triangle");
    SetMesh(std::move(data));
}

}  // namespace engine
