#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/PrefabFields.h"
#include "engine/scene/Mesh.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Every face of a convex primitive centred on the origin points away from the centre.
void ExpectOutwardFaces(const Mesh& mesh, const Vec3& inside) {
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    for (size_t t = 0; t < i.size(); t += 3) {
        const Vec3 normal = glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);
        const Vec3 centre = (v[i[t]] + v[i[t + 1]] + v[i[t + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(normal, centre - inside), 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace

TEST(Mesh, BoxHasFlatOutwardFacesAndTightBounds) {
    auto box = Mesh::Box({2.0f, 4.0f, 6.0f});
    EXPECT_EQ(box->vertexCount(), 36u);
    EXPECT_EQ(box->triangleCount(), 12u);
    ExpectNear(box->bounds().min, {-1, -2, -3});
    ExpectNear(box->bounds().max, {1, 2, 3});
    ExpectOutwardFaces(*box, Vec3(0.0f));
    // Flat faces: each normal is an axis.
    for (const Vec3& n : box->normals()) EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f, 1e-5f);
}

TEST(Mesh, CylinderHullAndWedgeFaceOutwards) {
    ExpectOutwardFaces(*Mesh::Cylinder(1.0f, 2.0f, 7), Vec3(0.0f));
    ExpectOutwardFaces(*Mesh::PointedPrism({6.0f, 1.5f, 2.0f}, 0.4f, 1.5f), Vec3(0.0f));
    ExpectOutwardFaces(*Mesh::Wedge({2.0f, 2.0f, 2.0f}), Vec3(-0.3f, -0.3f, 0.0f));
    // Fewer than three sides is raised to three: two caps of one triangle and three side quads.
    EXPECT_EQ(Mesh::Cylinder(1.0f, 1.0f, 1)->triangleCount(), 8u);
}

TEST(Mesh, PlaneFacesUpWithTheGivenCells) {
    auto plane = Mesh::Plane({10.0f, 4.0f}, 3);
    EXPECT_EQ(plane->triangleCount(), 18u);
    for (const Vec3& n : plane->normals()) ExpectNear(n, {0, 1, 0});
    ExpectNear(plane->bounds().min, {-5, 0, -2});
    ExpectNear(plane->bounds().max, {5, 0, 2});
}

// The grid's corners are shared: 4 × 4 of them for 3 × 3 cells, each used, each face wound to +y
// and covering one cell, so the faces tile the plane's area exactly.
TEST(Mesh, PlaneSharesItsGridCorners) {
    auto plane = Mesh::Plane({10.0f, 4.0f}, 3);
    EXPECT_EQ(plane->vertexCount(), 16u);
    const auto& v = plane->vertices();
    const auto& indices = plane->indices();
    std::vector<int> uses(v.size(), 0);
    float area = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 normal = glm::cross(v[indices[i + 1]] - v[indices[i]], v[indices[i + 2]] - v[indices[i]]);
        EXPECT_GT(normal.y, 0.0f) << "face " << i / 3;
        area += normal.y * 0.5f;
        for (int k = 0; k < 3; ++k) ++uses[indices[i + k]];
    }
    EXPECT_NEAR(area, 40.0f, 1e-3f);
    for (size_t i = 0; i < uses.size(); ++i) EXPECT_GT(uses[i], 0) << "corner " << i;
}

TEST(Mesh, RingLiesFlatBetweenItsRadiiFacingUp) {
    auto ring = Mesh::Ring(0.8f, 1.0f, 24);
    EXPECT_EQ(ring->triangleCount(), 48u);
    for (const Vec3& n : ring->normals()) ExpectNear(n, {0, 1, 0});
    for (const Vec3& v : ring->vertices()) {
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        const float radius = glm::length(Vec2(v.x, v.z));
        EXPECT_TRUE(std::abs(radius - 0.8f) < 1e-5f || std::abs(radius - 1.0f) < 1e-5f) << radius;
    }
}

struct SoftBoxCase {
    int subdivisions;
    float rounding;
};

class MeshSoftBox : public testing::TestWithParam<SoftBoxCase> {};

TEST_P(MeshSoftBox, SharesEveryVertexBetweenItsCellsAndFacesAndStaysInsideItsSize) {
    const int n = GetParam().subdivisions;
    auto box = Mesh::SoftBox({1.6f, 1.0f, 1.2f}, n, GetParam().rounding);
    EXPECT_EQ(box->vertexCount(), static_cast<size_t>(6 * n * n + 2));
    EXPECT_EQ(box->triangleCount(), static_cast<size_t>(12 * n * n));
    ExpectOutwardFaces(*box, Vec3(0.0f));
    // No two vertices in one place: a push moves the surface, never tears it open.
    const auto& v = box->vertices();
    for (size_t a = 0; a < v.size(); ++a)
        for (size_t b = a + 1; b < v.size(); ++b) ASSERT_GT(glm::distance(v[a], v[b]), 1e-4f) << a << " and " << b;
    ExpectNear(box->bounds().min, {-0.8f, -0.5f, -0.6f});
    ExpectNear(box->bounds().max, {0.8f, 0.5f, 0.6f});
    // A face's middle lies on the box; a corner is pulled in by the rounding.
    const Vec3 corner(0.8f, 0.5f, 0.6f);
    float nearest = 1e9f;
    for (const Vec3& vertex : v) nearest = std::min(nearest, glm::distance(vertex, corner));
    const float r = GetParam().rounding;
    EXPECT_NEAR(nearest, std::sqrt(3.0f) * r - r, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshSoftBox,
                         testing::Values(SoftBoxCase{1, 0.0f}, SoftBoxCase{4, 0.1f}, SoftBoxCase{8, 0.15f}));

TEST(Mesh, SoftBoxAndRingFromPrefabFields) {
    auto box = Mesh::FromFields(
        PrefabFields(nlohmann::json{{"shape", "softBox"}, {"size", {2, 2, 2}}, {"subdivisions", 3}, {"rounding", 0.2}}));
    EXPECT_EQ(box->vertexCount(), 56u);
    auto ring = Mesh::FromFields(
        PrefabFields(nlohmann::json{{"shape", "ring"}, {"innerRadius", 1}, {"outerRadius", 2}, {"segments", 5}}));
    EXPECT_EQ(ring->triangleCount(), 10u);
}

TEST(Mesh, RewrittenVerticesGiveNewBoundsAndNormals) {
    auto plane = Mesh::Plane({2.0f, 2.0f}, 1);
    std::vector<Vec3> vertices = plane->vertices();
    // Tilt the plane: y = x, so the normal turns to (−1, 1, 0) / √2.
    for (Vec3& v : vertices) v.y = v.x;
    const uint64_t before = plane->version();
    plane->SetVertices(vertices);
    EXPECT_GT(plane->version(), before);
    plane->RecalculateBounds();
    plane->RecalculateNormals();
    ExpectNear(plane->bounds().min, {-1, -1, -1});
    ExpectNear(plane->bounds().max, {1, 1, 1});
    for (const Vec3& n : plane->normals()) ExpectNear(n, glm::normalize(Vec3(-1, 1, 0)));
}

// Bounds and normals are derived when read, from the positions as they are then: a reshape
// without an explicit recalculation shows too, and a copy derives its own.
TEST(Mesh, BoundsAndNormalsFollowTheLatestVertices) {
    auto plane = Mesh::Plane({2.0f, 2.0f}, 1);
    std::vector<Vec3> tilted = plane->vertices();
    for (Vec3& v : tilted) v.y = v.x;
    plane->SetVertices(tilted);
    const Mesh copy(*plane);
    std::vector<Vec3> raised = tilted;
    for (Vec3& v : raised) v.y += 3.0f;
    plane->SetVertices(raised);
    ExpectNear(plane->bounds().max, {1, 4, 1});
    ExpectNear(copy.bounds().max, {1, 1, 1});
    for (const Mesh* mesh : {static_cast<const Mesh*>(plane.get()), &copy})
        for (const Vec3& n : mesh->normals()) ExpectNear(n, glm::normalize(Vec3(-1, 1, 0)));
}

// Normals given with the geometry are kept, even when a reshape before it left them to be derived.
TEST(Mesh, GivenNormalsAreNotReplacedByDerivedOnes) {
    auto plane = Mesh::Plane({2.0f, 2.0f}, 1);
    plane->SetVertices(plane->vertices());
    const std::vector<Vec3> sideways(3, Vec3(1, 0, 0));
    plane->SetGeometry({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}, sideways);
    EXPECT_EQ(plane->normals(), sideways);
    ExpectNear(plane->bounds().max, {1, 0, 1});
}

TEST(Mesh, SharedVertexNormalIsAreaWeighted) {
    // Two triangles share vertex 0: a big one facing +y and a small one facing +z.
    Mesh mesh;
    mesh.SetGeometry({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 3, 4});
    const Vec3 n = mesh.normals()[0];
    // Areas 8 and 0.5: the normal leans far to +y.
    ExpectNear(n, glm::normalize(Vec3(0, 16, 1)));
    ExpectNear(mesh.normals()[1], {0, 1, 0});
    ExpectNear(mesh.normals()[4], {0, 0, 1});
}

TEST(Mesh, DegenerateTriangleGetsAnUpNormalNotNaN) {
    Mesh mesh;
    mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
    for (const Vec3& n : mesh.normals()) ExpectNear(n, {0, 1, 0});
}

TEST(Mesh, WrongVertexCountIsRefused) {
    auto box = Mesh::Box(Vec3(1.0f));
    std::vector<Vec3> tooFew(box->vertexCount() - 1);
    EXPECT_THROW(box->SetVertices(tooFew), std::runtime_error);
    EXPECT_EQ(box->vertexCount(), 36u);
    EXPECT_THROW(box->SetColors(std::vector<Color>(3)), std::runtime_error);
}

TEST(Mesh, CopyHasItsOwnIdentityAndData) {
    auto box = Mesh::Box(Vec3(1.0f));
    Mesh copy(*box);
    EXPECT_NE(copy.id(), box->id());
    std::vector<Vec3> moved = copy.vertices();
    for (Vec3& v : moved) v += Vec3(5.0f);
    copy.SetVertices(moved);
    copy.RecalculateBounds();
    ExpectNear(box->bounds().min, Vec3(-0.5f));
    ExpectNear(copy.bounds().min, Vec3(4.5f));
}

TEST(Mesh, FromPrefabData) {
    const auto box = nlohmann::json::parse(R"({"shape": "box", "size": [1, 2, 3]})");
    ExpectNear(Mesh::FromFields(PrefabFields(box))->bounds().max, {0.5f, 1.0f, 1.5f});

    const auto custom = nlohmann::json::parse(
        R"({"shape": "custom", "vertices": [[0,0,0],[0,0,1],[1,0,0]], "indices": [0,1,2], "colors": [[1,0,0],[0,1,0],[0,0,1,0.5]]})");
    auto mesh = Mesh::FromFields(PrefabFields(custom));
    EXPECT_EQ(mesh->triangleCount(), 1u);
    ExpectNear(mesh->normals()[0], {0, 1, 0});
    ASSERT_EQ(mesh->colors().size(), 3u);
    EXPECT_FLOAT_EQ(mesh->colors()[2].a, 0.5f);

    const auto badIndex = nlohmann::json::parse(R"({"shape": "custom", "vertices": [[0,0,0]], "indices": [0,0,3]})");
    EXPECT_THROW(Mesh::FromFields(PrefabFields(badIndex)), std::runtime_error);
    const auto unknown = nlohmann::json::parse(R"({"shape": "teapot"})");
    try {
        Mesh::FromFields(PrefabFields(unknown));
        FAIL() << "an unknown shape must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("teapot"), std::string::npos);
    }
}
