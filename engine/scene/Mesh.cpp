/*
 * Builds triangle meshes from shape parameters or prefab data and keeps their derived data up to
 * date. The flat primitives go through a builder that gives each triangle its own corners; the
 * plane and the soft box index shared grid vertices instead, and all of them end in SetGeometry,
 * which checks the indices. Setters store the new data, mark bounds and normals stale where
 * positions changed, and raise the version. The const getters do the actual computing on the first
 * read after that, into mutable members, so reading a mesh can write to it.
 */
#include "engine/scene/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/PrefabFields.h"

namespace engine {

namespace {

/// Collects flat faces: every face gets its own corners, wound so that its normal points away from
/// `center` (all primitives here are convex about their centre).
class FlatBuilder {
public:
    explicit FlatBuilder(const Vec3& center) : _center(center) {}

    void Triangle(Vec3 a, Vec3 b, Vec3 c) {
        // The normal is compared with the direction from the centre to the triangle's middle;
        // swapping b and c turns it round. For a box of size 2, the +x and -x faces both start
        // with normal (4, 0, 0); their middles lie at x = 1 and x = -1, so only the second has a
        // negative product and is swapped. A face in a plane through the centre gives 0 and keeps
        // the order it came in.
        const Vec3 normal = glm::cross(b - a, c - a);
        if (glm::dot(normal, (a + b + c) / 3.0f - _center) < 0.0f) std::swap(b, c);
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
    /// Corners in order around the face.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        // Split along a–c, with a and c stored twice, so a quad adds six vertices. Corners given
        // crosswise instead of around the face would make the halves overlap.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A convex polygon, corners in order around it.
    void Fan(const std::vector<Vec3>& corners) {
        // n corners give n - 2 triangles around the first one. Writing the test as i + 1 < size
        // keeps an empty list from wrapping below zero.
        for (size_t i = 1; i + 1 < corners.size(); ++i) Triangle(corners[0], corners[i], corners[i + 1]);
    }
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        // Moves the collected lists out, so a builder yields its mesh once and is empty
        // afterwards.
        mesh->SetGeometry(std::move(vertices), std::move(indices));
        return mesh;
    }

    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

private:
    Vec3 _center;
};

Vec3 ReadVec3(const nlohmann::json& value, const char* what) {
    if (!value.is_array() || value.size() != 3) throw std::runtime_error(std::string("mesh: ") + what + " must be [x, y, z]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

Color ReadColor(const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw std::runtime_error("mesh: a vertex colour must be [r, g, b] or [r, g, b, a]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value.size() == 4 ? value[3].get<float>() : 1.0f};
}

std::shared_ptr<Mesh> CustomFromFields(const PrefabFields& fields) {
    if (!fields.Has("vertices") || !fields.Has("indices"))
        throw std::runtime_error("mesh: a custom mesh needs \"vertices\" and \"indices\"");
    std::vector<Vec3> vertices;
    for (const auto& v : fields.Raw("vertices")) vertices.push_back(ReadVec3(v, "a vertex"));
    std::vector<uint32_t> indices;
    for (const auto& i : fields.Raw("indices")) {
        // Needs the vertices read first, as their count is the limit. The sign is tested before
        // the value is taken as unsigned, and a number written as 1.0 is refused because it is not
        // an integer in the JSON.
        if (!i.is_number_integer() || i.get<long long>() < 0 || i.get<size_t>() >= vertices.size())
            throw std::runtime_error("mesh: index " + i.dump() + " is not a vertex number");
        indices.push_back(i.get<uint32_t>());
    }
    if (indices.size() % 3 != 0) throw std::runtime_error("mesh: the index count is not a multiple of 3");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    // Comes after SetGeometry because SetColors compares the count with the vertices already
    // stored. An empty list passes and leaves the mesh without vertex colours.
    if (fields.Has("colors")) {
        std::vector<Color> colors;
        for (const auto& c : fields.Raw("colors")) colors.push_back(ReadColor(c));
        mesh->SetColors(std::move(colors));
    }
    return mesh;
}

}  // namespace

// Both ends are inclusive: a point on the surface counts as inside, and a box of zero size still
// contains its one point.
bool Bounds::Contains(const Vec3& point) const {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

// The stale flags travel with the cached data, so a copy of a mesh not yet read derives its own
// bounds and normals later. The version is not copied and starts at 1 again, which is unambiguous
// because the id is new.
Mesh::Mesh(const Mesh& other)
    : _vertices(other._vertices),
      _normals(other._normals),
      _indices(other._indices),
      _colors(other._colors),
      _bounds(other._bounds),
      _boundsStale(other._boundsStale),
      _normalsStale(other._normalsStale),
      _id(NextId()) {}

uint64_t Mesh::NextId() {
    // Atomic, so meshes created on different threads still get different numbers.
    static std::atomic<uint64_t> next{1};
    return next++;
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    // Each argument picks the low (0) or high (1) side of its axis. The quads below fix one axis
    // each, in the order +x, -x, +y, -y, +z, -z, and need not care which way round they run, as
    // the builder corrects the winding.
    auto corner = [&](int x, int y, int z) { return Vec3(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z); };
    FlatBuilder builder(Vec3(0.0f));
    builder.Quad(corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1));
    builder.Quad(corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1));
    builder.Quad(corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1));
    builder.Quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1));
    builder.Quad(corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1));
    builder.Quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0));
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    const float top = height * 0.5f;
    std::vector<Vec3> upper, lower;
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float x = radius * std::cos(angle), z = radius * std::sin(angle);
        upper.emplace_back(x, top, z);
        lower.emplace_back(x, -top, z);
    }
    FlatBuilder builder(Vec3(0.0f));
    builder.Fan(upper);
    builder.Fan(lower);
    for (int i = 0; i < segments; ++i) {
        // Wraps the last side back to the first corner: with 12 segments, side 11 joins corners 11
        // and 0.
        const int next = (i + 1) % segments;
        builder.Quad(lower[i], lower[next], upper[next], upper[i]);
    }
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Plane(const Vec2& size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    const Vec2 cell = size / static_cast<float>(subdivisions);
    // The corner with the lowest x and z; the y of the Vec2 values here runs along z.
    const Vec2 origin = -size * 0.5f;
    const int side = subdivisions + 1;
    std::vector<Vec3> vertices;
    vertices.reserve(static_cast<size_t>(side) * side);
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            vertices.emplace_back(origin.x + cell.x * column, 0.0f, origin.y + cell.y * row);
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(subdivisions) * subdivisions * 6);
    for (int row = 0; row < subdivisions; ++row) {
        for (int column = 0; column < subdivisions; ++column) {
            // Vertices are stored row by row, so the next row is `side` further on. With 2
            // subdivisions, side is 3 and the first cell has a = 0, b = 1, d = 3, c = 4, giving
            // triangles 0, 4, 1 and 0, 3, 4.
            const auto a = static_cast<uint32_t>(row * side + column), b = a + 1;
            const auto d = a + static_cast<uint32_t>(side), c = d + 1;
            // Wound so that each face's normal is +y.
            indices.insert(indices.end(), {a, c, b, a, d, c});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::PointedPrism(const Vec3& size, float taper, float pointLength) {
    const Vec3 h = size * 0.5f;
    const float bottomHalfWidth = h.z * (1.0f - std::clamp(taper, 0.0f, 1.0f));
    // Clamped so that the point can take up the whole length at most and never starts behind the
    // back face.
    const float pointStart = h.x - std::clamp(pointLength, 0.0f, size.x);
    const Vec3 topTip{h.x, h.y, 0.0f};
    // The lower tip reaches only 60 % of the way, so the front edge slants back towards the
    // bottom. With length 1 and pointLength 0.2, the point starts at x = 0.3, the top tip is at
    // 0.5 and the bottom tip at 0.42.
    const Vec3 bottomTip{pointStart + (h.x - pointStart) * 0.6f, -h.y, 0.0f};
    const Vec3 backTopL{-h.x, h.y, -h.z}, backTopR{-h.x, h.y, h.z};
    const Vec3 backBottomL{-h.x, -h.y, -bottomHalfWidth}, backBottomR{-h.x, -h.y, bottomHalfWidth};
    const Vec3 frontTopL{pointStart, h.y, -h.z}, frontTopR{pointStart, h.y, h.z};
    const Vec3 frontBottomL{pointStart, -h.y, -bottomHalfWidth}, frontBottomR{pointStart, -h.y, bottomHalfWidth};
    FlatBuilder builder(Vec3(0.0f));
    builder.Fan({backTopL, frontTopL, topTip, frontTopR, backTopR});
    builder.Fan({backBottomL, frontBottomL, bottomTip, frontBottomR, backBottomR});
    builder.Quad(backTopL, frontTopL, frontBottomL, backBottomL);
    builder.Quad(backTopR, frontTopR, frontBottomR, backBottomR);
    builder.Quad(backTopL, backTopR, backBottomR, backBottomL);
    builder.Quad(frontTopL, topTip, bottomTip, frontBottomL);
    builder.Quad(frontTopR, topTip, bottomTip, frontBottomR);
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Wedge(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    const Vec3 backLowL{-h.x, -h.y, -h.z}, backLowR{-h.x, -h.y, h.z};
    const Vec3 backHighL{-h.x, h.y, -h.z}, backHighR{-h.x, h.y, h.z};
    const Vec3 frontL{h.x, -h.y, -h.z}, frontR{h.x, -h.y, h.z};
    // The centroid of the triangular cross-section, not the origin: the slope runs from (-h.x,
    // h.y) to (h.x, -h.y) and so passes through the origin, where the builder's test would give
    // about 0 and could not tell outside from inside.
    FlatBuilder builder(Vec3(-h.x / 3.0f, -h.y / 3.0f, 0.0f));
    builder.Quad(backLowL, frontL, frontR, backLowR);
    builder.Quad(backLowL, backHighL, backHighR, backLowR);
    builder.Quad(backHighL, frontL, frontR, backHighR);
    builder.Triangle(backLowL, backHighL, frontL);
    builder.Triangle(backLowR, backHighR, frontR);
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(3, segments);
    // Called with i up to `segments`, which is a full turn and lands on corner 0 again apart from
    // rounding, so the ring closes without a wrapped index.
    auto at = [&](float radius, int i) {
        const float angle = 2.0f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    };
    // Below the ring, so every face winds to +y.
    FlatBuilder builder(Vec3(0.0f, -1.0f, 0.0f));
    for (int i = 0; i < segments; ++i)
        builder.Quad(at(innerRadius, i), at(outerRadius, i), at(outerRadius, i + 1), at(innerRadius, i + 1));
    return builder.Build();
}

std::shared_ptr<Mesh> Mesh::SoftBox(const Vec3& size, int subdivisions, float rounding) {
    const int n = std::max(1, subdivisions);
    const Vec3 half = size * 0.5f;
    // At most the smallest half extent; a larger radius would turn the inner box used below inside
    // out.
    const float radius = std::clamp(rounding, 0.0f, std::min({half.x, half.y, half.z}));
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    // A vertex by its grid point on the cube's surface, so that faces share their edges.
    std::map<std::array<int, 3>, uint32_t> byGridPoint;
    auto vertex = [&](const std::array<int, 3>& grid) {
        // The index offered is the one the vertex will get if it is new, so the push_back below
        // has to happen exactly when the entry was added.
        const auto [found, added] = byGridPoint.try_emplace(grid, static_cast<uint32_t>(vertices.size()));
        if (!added) return found->second;
        const Vec3 unit(static_cast<float>(grid[0]), static_cast<float>(grid[1]), static_cast<float>(grid[2]));
        const Vec3 onBox = (unit * (2.0f / static_cast<float>(n)) - 1.0f) * half;
        // The inner box is the full one shrunk by the radius, and each surface point is placed at
        // that radius from its nearest point there. With half size 1 and radius 0.25, the corner
        // (1, 1, 1) has core 0.75 on each axis and an offset of length 0.433, which shrinks to
        // 0.25 and puts the corner at about 0.894. A point in the middle of a face is offset along
        // one axis by 0.25 already and stays put.
        const Vec3 core = glm::clamp(onBox, -(half - radius), half - radius);
        const Vec3 out = onBox - core;
        const float length = glm::length(out);
        // With radius 0 the core is the point itself, and the test avoids dividing by zero.
        vertices.push_back(length > 0.0f ? core + out * (radius / length) : onBox);
        return found->second;
    };
    for (int axis = 0; axis < 3; ++axis) {
        // Taken in cyclic order so that axis, u and v stay right-handed; the winding chosen below
        // depends on it.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (const int side : {0, n}) {
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    std::array<uint32_t, 4> corner{};
                    const int steps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int k = 0; k < 4; ++k) {
                        std::array<int, 3> grid{};
                        grid[axis] = side;
                        grid[u] = i + steps[k][0];
                        grid[v] = j + steps[k][1];
                        corner[k] = vertex(grid);
                    }
                    // Counter-clockwise seen from outside: (u, v) turns positively about +axis.
                    if (side == n)
                        indices.insert(indices.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
                    else
                        indices.insert(indices.end(), {corner[0], corner[2], corner[1], corner[0], corner[3], corner[2]});
                }
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::FromFields(const PrefabFields& fields) {
    const std::string shape = fields.String("shape", "box");
    // The box, pointed prism, wedge and soft box share this default; the plane reads "size" again
    // as two numbers with a default of its own.
    const Vec3 size = fields.Vector3("size", Vec3(1.0f));
    if (shape == "box") return Box(size);
    if (shape == "cylinder")
        return Cylinder(fields.Float("radius", 0.5f), fields.Float("height", 1.0f), fields.Int("segments", 12));
    if (shape == "plane") {
        const Vec2 planeSize = fields.Vector2("size", Vec2(10.0f));
        return Plane(planeSize, fields.Int("subdivisions", 1));
    }
    if (shape == "pointedPrism")
        return PointedPrism(size, fields.Float("taper", 0.4f), fields.Float("pointLength", size.x * 0.2f));
    if (shape == "wedge") return Wedge(size);
    if (shape == "ring")
        return Ring(fields.Float("innerRadius", 0.8f), fields.Float("outerRadius", 1.0f), fields.Int("segments", 32));
    if (shape == "softBox") return SoftBox(size, fields.Int("subdivisions", 8), fields.Float("rounding", 0.0f));
    if (shape == "custom") return CustomFromFields(fields);
    throw std::runtime_error("mesh: unknown shape \"" + shape +
                             "\" (box, cylinder, plane, pointedPrism, wedge, ring, softBox or custom)");
}

void Mesh::SetVertices(const std::vector<Vec3>& vertices) {
    // The stored indices were checked against the old count, so a different one could leave them
    // pointing past the end. A mesh without indices takes any count.
    if (!_indices.empty() && vertices.size() != _vertices.size())
        throw std::runtime_error("Mesh::SetVertices: " + std::to_string(vertices.size()) + " vertices given, the mesh has " +
                                 std::to_string(_vertices.size()));
    _vertices = vertices;
    _boundsStale = true;
    // Normals handed to SetGeometry are given up here too, and derived ones take their place.
    _normalsStale = true;
    Touch();
}

void Mesh::SetGeometry(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::vector<Vec3> normals) {
    // All checks come before the first assignment, so a throw leaves the mesh as it was.
    for (uint32_t index : indices)
        if (index >= vertices.size()) throw std::runtime_error("Mesh::SetGeometry: index out of range");
    if (!normals.empty() && normals.size() != vertices.size())
        throw std::runtime_error("Mesh::SetGeometry: one normal per vertex is needed");
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _normals = std::move(normals);
    // Colours survive new geometry when the vertex count happens to match; otherwise they no
    // longer fit and are dropped.
    if (_colors.size() != _vertices.size()) _colors.clear();
    _boundsStale = true;
    _normalsStale = _normals.empty();
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != _vertices.size())
        throw std::runtime_error("Mesh::SetColors: one colour per vertex is needed");
    _colors = std::move(colors);
    Touch();
}

void Mesh::RecalculateBounds() {
    // Nothing is computed here, so several calls before the next read cost one derivation.
    _boundsStale = true;
    Touch();
}

void Mesh::RecalculateNormals() {
    _normalsStale = true;
    Touch();
}

const Bounds& Mesh::bounds() const {
    // Deriving does not raise the version, since the change that made the data stale already did.
    // Threads that share a mesh must not make this first read at the same time.
    if (_boundsStale) DeriveBounds();
    return _bounds;
}

const std::vector<Vec3>& Mesh::normals() const {
    if (_normalsStale) DeriveNormals();
    return _normals;
}

void Mesh::DeriveBounds() const {
    _boundsStale = false;
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts from a real vertex, not from zero: a mesh spanning x = 3 to 5 would otherwise get a
    // minimum of 0.
    _bounds = {_vertices.front(), _vertices.front()};
    for (const Vec3& v : _vertices) {
        _bounds.min = glm::min(_bounds.min, v);
        _bounds.max = glm::max(_bounds.max, v);
    }
}

void Mesh::DeriveNormals() const {
    _normalsStale = false;
    _normals.assign(_vertices.size(), Vec3(0.0f));
    // Leftover indices that do not make a full triangle are ignored.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        const Vec3 faceNormal = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        _normals[a] += faceNormal;
        _normals[b] += faceNormal;
        _normals[c] += faceNormal;
    }
    for (Vec3& n : _normals) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose triangles have no area or cancel out, has no
        // direction to normalise and gets +y instead of a division by zero. The limit applies to
        // the unscaled sum: a lone triangle with perpendicular sides of 1e-7 gives 1e-14 and falls
        // under it.
        n = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    }
}

}  // namespace engine
