#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayFromInsideABoxReportsTheBoxBelowNotItsOwn) {
    Floor();
    GameObject* upper = DynamicBox("Upper", {0, 3, 0}, Vec3(1));
    upper->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(upper->transform.position(), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(QueryTest, RaysSkipTriggersUnlessAskedAndStopAtTheirLength) {
    Floor();
    StaticBox("Water", {0, 2, 0}, {4, 1, 4})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    struct Case {
        float maxDistance;
        QueryTriggers triggers;
        const char* expected;  // null: no hit
    };
    const Case cases[] = {
        {100, QueryTriggers::Ignore, "Floor"},
        {100, QueryTriggers::Collide, "Water"},
        {4.9f, QueryTriggers::Ignore, nullptr},  // the floor's top is 5 below
        {5.1f, QueryTriggers::Ignore, "Floor"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 5, 0}, {0, -2, 0}, hit, c.maxDistance, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << c.maxDistance;
        if (found && c.expected) {
            EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        }
    }
    const auto all = Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 100, QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "Water") << "nearest first";
    EXPECT_EQ(all[1].collider->gameObject()->name, "Floor");
}

TEST_F(QueryTest, SwitchedOffColliderLeavesQueriesAtOnce) {
    GameObject* floor = Floor();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::OverlapSphere({0, -0.5f, 0}, 1).empty());
}

TEST_F(QueryTest, SphereOverlapFindsShapesWithinItsRadiusAndNotBeyond) {
    // Unit boxes along x, their near faces at 1.5, 3.5 and 5.5 from the centre.
    StaticBox("A", {2, 0, 0}, Vec3(1));
    DynamicBox("B", {4, 0, 0}, Vec3(1))->GetComponent<Rigidbody>()->SetIsKinematic(true);
    StaticBox("C", {6, 0, 0}, Vec3(1));
    StaticBox("T", {0, 3, 0}, Vec3(1))->GetComponent<BoxCollider>()->SetIsTrigger(true);
    struct Case {
        float radius;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{1.4f, {}}, {1.6f, {"A"}}, {3.6f, {"A", "B"}}, {5.6f, {"A", "B", "C"}}};
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Collider* collider : Physics::OverlapSphere({0, 0, 0}, c.radius)) names.push_back(collider->gameObject()->name);
        EXPECT_EQ(names, c.expected) << "radius " << c.radius;
    }
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.6f, QueryTriggers::Collide).size(), 2u) << "A and the trigger";
}

TEST_F(QueryTest, AWideSphereFindsOnlyTheBodiesThatReachIntoIt) {
    // Resting bodies below a sphere of radius 8, as loose cargo under a magnet: their nearest faces
    // lie just inside, just outside and well outside it.
    struct Case {
        const char* name;
        Vec3 position;
        bool inside;
    };
    const Case cases[] = {{"Near", {0, -7.0f, 0}, true},    // top face 6.5 below the centre
                          {"Rim", {0, -8.3f, 0}, true},     // top face 7.8 below
                          {"Apart", {0, -8.8f, 0}, false},  // top face 8.3 below
                          {"Far", {-8, -8.5f, 0}, false},   // nearest corner about 10.9 away
                          {"Side", {9.0f, -2, 0}, false}};
    for (const Case& c : cases) DynamicBox(c.name, c.position, {1.6f, 1, 1.2f})->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Frames(1);
    std::vector<std::string> found;
    for (Collider* collider : Physics::OverlapSphere({0, 0, 0}, 8.0f)) found.push_back(collider->gameObject()->name);
    for (const Case& c : cases)
        EXPECT_EQ(std::count(found.begin(), found.end(), c.name), c.inside ? 1 : 0) << c.name;
}

TEST_F(QueryTest, BoundsFollowPositionScaleAndCenter) {
    GameObject* box = StaticBox("Box", {1, 2, 3}, {2, 1, 1});
    box->transform.localScale = {1, 2, 1};
    box->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    const Aabb bounds = box->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(bounds.center().y, 4.0f, 1e-5f);
    EXPECT_NEAR(bounds.size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.size().y, 2.0f, 1e-5f);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f) << "the scaled shape's top";
}

TEST_F(QueryTest, RayAgainstOneColliderAloneAndMeshConvexSwitch) {
    // An L-shaped prism: concave, so its hull covers the notch and its triangles do not.
    const std::vector<Vec3> outline = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    std::vector<Vec3> vertices;
    for (float z : {-0.5f, 0.5f})
        for (const Vec3& corner : outline) vertices.push_back({corner.x, corner.y, z});
    std::vector<uint32_t> indices;
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, b, c, a, c, d}); };
    for (uint32_t i = 0; i < 6; ++i) quad(i, (i + 1) % 6, 6 + (i + 1) % 6, 6 + i);  // sides
    quad(0, 1, 2, 3), quad(0, 3, 4, 5), quad(6, 9, 8, 7), quad(6, 11, 10, 9);        // caps
    GameObject* prism = GameObject::Create("Prism");
    auto* mesh = prism->AddComponent<MeshCollider>();
    mesh->SetMesh(vertices, indices);
    StaticBox("Other", {1.5f, 5, 0}, Vec3(1));
    const Vec3 notch{1.5f, 1.5f, 0};
    RaycastHit hit;
    mesh->SetConvex(false);
    EXPECT_FALSE(mesh->Raycast(notch + Vec3(0, 10, 0), {0, -1, 0}, hit, 10.5f)) << "the notch is empty";
    EXPECT_TRUE(mesh->Raycast(notch + Vec3(0, 10, 0), {0, -1, 0}, hit, 12.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, mesh) << "the box above is not seen by a ray against this collider";
    mesh->SetConvex(true);
    ASSERT_TRUE(mesh->Raycast(notch + Vec3(0, 10, 0), {0, -1, 0}, hit, 12.0f));
    EXPECT_GT(hit.point.y, 1.4f) << "the hull covers the notch";
    EXPECT_NEAR(mesh->bounds().size().y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
