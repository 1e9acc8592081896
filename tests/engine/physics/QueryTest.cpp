#include <btBulletDynamicsCommon.h>

#include <algorithm>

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

/// Bullet's own contact test of a sphere against the world: the least distance of the points it
/// reports (below 0: overlapping), or a large value when it reports none.
float BulletSphereDistance(const Vec3& centre, float radius) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
    struct Least : btCollisionWorld::ContactResultCallback {
        float distance = 1e9f;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            distance = std::min(distance, point.getDistance());
            return 0;
        }
    } least;
    PhysicsWorld::Current()->bulletWorld().contactTest(&probe, least);
    return least.distance;
}

// A sphere meets a box just where Bullet's contact test says it does: on the faces, along the
// edges and round the corners (which the box's margin rounds), for a box turned and moved, standing
// alone and as a body's only shape. Only centres within a hair of touching, where Bullet's
// iterations decide, are left out.
TEST_F(QueryTest, ASphereMeetsABoxWhereBulletsContactTestSaysItDoes) {
    const Vec3 middle(1, 2, 3);
    const Quat turn = QuatFromEuler(Vec3(20, 30, 10));
    for (const bool body : {false, true}) {
        GameObject* box = body ? DynamicBox("Box", middle, {2, 1, 0.6f}) : StaticBox("Box", middle, {2, 1, 0.6f});
        if (body) box->GetComponent<Rigidbody>()->SetIsKinematic(true);
        box->transform.SetRotation(turn);
        Frames(1);
        int decided = 0;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z) {
                    if (x == 0 && y == 0 && z == 0) continue;
                    const Vec3 outwards = turn * glm::normalize(Vec3(x, y, z));
                    for (float along = 0.0f; along < 2.2f; along += 0.02f) {
                        const Vec3 centre = middle + outwards * along;
                        const float distance = BulletSphereDistance(centre, 0.4f);
                        if (std::fabs(distance) < 1e-3f) continue;
                        const bool meets = !Physics::OverlapSphere(centre, 0.4f).empty();
                        EXPECT_EQ(meets, distance <= 0.0f) << "body " << body << " towards " << x << y << z << " at " << along;
                        ++decided;
                    }
                }
        EXPECT_GT(decided, 2500);
        Object::Destroy(box);
        Frames(1);
    }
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
