#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PrefabFields;

/// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool Contains(const Vec3& point) const;
};

/// Triangle mesh in the object's local space. Triangles wind counter-clockwise seen from outside
/// (their normal is cross(b − a, c − a)). Primitives are built with one vertex per face corner, so
/// recomputed normals stay per face and the mesh reads flat-shaded and low-poly; the plane and the
/// soft box share their grid's corners.
///
/// Every change bumps `version()`, which the renderer compares to re-upload only changed meshes.
class Mesh {
public:
    Mesh() : _id(NextId()) {}
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Box(const Vec3& size);
    /// Upright along y, centred on the origin; `segments` side faces (at least 3).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
    /// Horizontal (normal +y), centred on the origin, `subdivisions` cells per side (at least 1), the
    /// (subdivisions + 1)² grid corners shared between neighbouring cells: flat as it is, and a
    /// surface that a vertex stage bends (the water's waves) shades each corner once.
    static std::shared_ptr<Mesh> Plane(const Vec2& size, int subdivisions);
    /// A prism along x, centred on the origin: a flat top at y = height / 2, a bottom narrowed
    /// symmetrically in z by `taper` (0 = box, 1 = a knife edge), and a point at +x whose length is
    /// `pointLength`.
    static std::shared_ptr<Mesh> PointedPrism(const Vec3& size, float taper, float pointLength);
    /// A wedge (ramp): full height at −x falling to zero at +x.
    static std::shared_ptr<Mesh> Wedge(const Vec3& size);
    /// A flat ring in the xz plane (normal +y) between two radii, `segments` cells round (at least 3).
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments);
    /// A box whose faces are grids of `subdivisions` cells per edge (at least 1) with the vertices
    /// shared between neighbouring cells and faces (6 n² + 2 of them), its edges and corners rounded
    /// by `rounding` scene units: smooth-shaded, and a surface that can bend where it is pushed.
    static std::shared_ptr<Mesh> SoftBox(const Vec3& size, int subdivisions, float rounding);
    /// From prefab data, {"shape": ..., fields}: "box" {size [x,y,z]}, "cylinder" {radius, height,
    /// segments}, "plane" {size [x,z], subdivisions}, "pointedPrism" {size, taper, pointLength}, "wedge" {size},
    /// "ring" {innerRadius, outerRadius, segments}, "softBox" {size, subdivisions, rounding},
    /// "custom" {vertices [[x,y,z]...], indices [...], colors [[r,g,b(,a)]...] optional}.
    /// Throws std::runtime_error naming what is wrong.
    static std::shared_ptr<Mesh> FromFields(const PrefabFields& fields);

    const std::vector<Vec3>& vertices() const { return _vertices; }
    const std::vector<Vec3>& normals() const;
    const std::vector<uint32_t>& indices() const { return _indices; }
    /// Empty, or one colour per vertex (multiplied with the material colour).
    const std::vector<Color>& colors() const { return _colors; }
    const Bounds& bounds() const;
    size_t vertexCount() const { return _vertices.size(); }
    size_t triangleCount() const { return _indices.size() / 3; }

    /// Replaces the positions; the count must stay the same when indices are set (throws otherwise).
    /// Bounds and normals follow the new positions: both are derived again when next read, so a
    /// mesh reshaped every frame that nobody draws (headless) costs only the copy.
    void SetVertices(const std::vector<Vec3>& vertices);
    /// Replaces the whole geometry; recomputes bounds, and normals when `normals` is empty.
    void SetGeometry(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::vector<Vec3> normals = {});
    /// Empty or one per vertex (throws otherwise).
    void SetColors(std::vector<Color> colors);
    /// Bounds and normals of the current positions, derived when next read.
    void RecalculateBounds();
    /// Normals: the area-weighted average of the normals of the triangles that share each vertex.
    void RecalculateNormals();
    /// Kept for the soft body's order of calls; the renderer needs no tangents.
    void RecalculateTangents() {}

    /// A number unique to this mesh (copies get their own).
    uint64_t id() const { return _id; }
    uint64_t version() const { return _version; }

private:
    static uint64_t NextId();
    void Touch() { ++_version; }
    void DeriveBounds() const;
    void DeriveNormals() const;

    std::vector<Vec3> _vertices;
    mutable std::vector<Vec3> _normals;
    std::vector<uint32_t> _indices;
    std::vector<Color> _colors;
    mutable Bounds _bounds;
    /// The derived data lags behind the positions until next read.
    mutable bool _boundsStale = false;
    mutable bool _normalsStale = false;
    uint64_t _id;
    uint64_t _version = 1;
};

}  // namespace engine
