#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

GameObject* LShapedPrism(const Vec3& position);

class QueryTest : public PhysicsTest {
protected:
    /// Turned and overlapping boxes, two boxes in the same place (ties), a body of two boxes and a
    /// concave mesh on a floor.
    void BuildRayScene() {
        Floor();
        for (int i = 0; i < 6; ++i) {
            GameObject* box = StaticBox("Box" + std::to_string(i), {-3.0f + 1.1f * i, 0.4f + 0.3f * i, 0.2f * i}, {1.4f, 0.8f, 1.2f});
            box->transform.SetRotation(QuatFromEuler(Vec3(7.0f * i, 25.0f * i, 3.0f * i)));
        }
        StaticBox("TwinA", {3.5f, 1.0f, -2.0f}, {1, 1, 1});
        StaticBox("TwinB", {3.5f, 1.0f, -2.0f}, {1, 1, 1});
        StaticBox("Neighbour", {4.5f, 1.0f, -2.0f}, {1, 1, 1});
        GameObject* pair = DynamicBox("PairLower", {-1.0f, 3.0f, -2.0f}, {2, 0.5f, 1});
        pair->GetComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* upper = GameObject::Create("PairUpper");
        upper->transform.SetParent(&pair->transform);
        upper->transform.localPosition = {0.5f, 0.5f, 0};
        upper->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
        LShapedPrism({0.0f, 0.5f, 2.5f});
    }
};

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

// Bullet places the bodies in its broadphase before it moves them: a ray after the step still meets
// a body that fell past its own size where the step left it, and scenery made since the step.
TEST_F(QueryTest, ARayAfterAStepMeetsAFastBodyWhereTheStepLeftItAndSceneryMadeSince) {
    Floor();
    GameObject* falling = DynamicBox("Falling", {0, 10, 0}, Vec3(1));
    Frames(1);
    falling->GetComponent<Rigidbody>()->SetVelocity({0, -60, 0});  // 1.2 units a step
    const float before = falling->transform.position().y;
    Frames(1);
    const float y = falling->transform.position().y;
    ASSERT_LT(y, before - 1.1f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, y, 0}, {1, 0, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject(), falling);
    EXPECT_FALSE(Physics::Raycast({-5, before, 0}, {1, 0, 0}, 10.0f)) << "where it was before the step";
    StaticBox("Late", {0, y + 3, 0}, Vec3(1));
    ASSERT_TRUE(Physics::Raycast({-5, y + 3, 0}, {1, 0, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "Late");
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

/// A static mesh collider in the shape of an L, 2 units wide and high and 1 deep, its notch (the
/// missing square between x 1..2 and y 1..2) open to the top; its corner at `position`.
GameObject* LShapedPrism(const Vec3& position) {
    const std::vector<Vec3> outline = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    std::vector<Vec3> vertices;
    for (float z : {-0.5f, 0.5f})
        for (const Vec3& corner : outline) vertices.push_back({corner.x, corner.y, z});
    std::vector<uint32_t> indices;
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, b, c, a, c, d}); };
    for (uint32_t i = 0; i < 6; ++i) quad(i, (i + 1) % 6, 6 + (i + 1) % 6, 6 + i);  // sides
    quad(0, 1, 2, 3), quad(0, 3, 4, 5), quad(6, 9, 8, 7), quad(6, 11, 10, 9);        // caps
    GameObject* prism = GameObject::Create("Prism");
    prism->transform.localPosition = position;
    prism->AddComponent<MeshCollider>()->SetMesh(vertices, indices);
    return prism;
}

/// Bullet's own closest-hit ray test over the whole world, every object the broadphase meets
/// tested in its order: the collider it names (null: none) and where.
struct BulletNearest {
    Collider* collider = nullptr;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};
BulletNearest BulletClosestRay(const Vec3& from, const Vec3& to) {
    struct Nearest : btCollisionWorld::RayResultCallback {
        BulletNearest found;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_collisionFilterGroup != 0; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const btCollisionObject* object = result.m_collisionObject;
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            m_collisionObject = object;
            m_closestHitFraction = result.m_hitFraction;
            found.fraction = result.m_hitFraction;
            found.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            found.collider = object->getUserIndex() == PhysicsWorld::kOwnerBody
                                 ? static_cast<const Rigidbody*>(object->getUserPointer())->attachedColliderAt(child)
                                 : static_cast<Collider*>(object->getUserPointer());
            return result.m_hitFraction;
        }
    } nearest;
    PhysicsWorld::Current()->bulletWorld().rayTest(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z), nearest);
    return nearest.found;
}

/// Every hit Bullet's own ray test finds over the whole world, in the order it finds them.
std::vector<BulletNearest> BulletAllRays(const Vec3& from, const Vec3& to) {
    struct All : btCollisionWorld::RayResultCallback {
        std::vector<BulletNearest> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_collisionFilterGroup != 0; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
            const btCollisionObject* object = result.m_collisionObject;
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            m_collisionObject = object;
            BulletNearest hit;
            hit.fraction = result.m_hitFraction;
            hit.collider = object->getUserIndex() == PhysicsWorld::kOwnerBody
                               ? static_cast<const Rigidbody*>(object->getUserPointer())->attachedColliderAt(child)
                               : static_cast<Collider*>(object->getUserPointer());
            found.push_back(hit);
            return m_closestHitFraction;
        }
    } all;
    PhysicsWorld::Current()->bulletWorld().rayTest(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z), all);
    std::stable_sort(all.found.begin(), all.found.end(),
                     [](const BulletNearest& a, const BulletNearest& b) { return a.fraction < b.fraction; });
    return all.found;
}

/// Calls `cast(origin, direction, x, z)` for rays of 20 units over the ray scene on a grid: down,
/// slanted and level ones, from outside the scene and from points within it (many inside a shape).
template <class Cast>
void ForEachGridRay(Cast cast) {
    const Vec3 directions[] = {{0, -1, 0}, glm::normalize(Vec3(0.3f, -1, 0.2f)), glm::normalize(Vec3(-0.5f, -1, -0.4f)),
                               {1, 0, 0}, {0, 0, -1}};
    for (const bool fromWithin : {false, true})
        for (const Vec3& direction : directions)
            for (float x = -5.0f; x <= 6.0f; x += 0.25f)
                for (float z = -3.5f; z <= 4.0f; z += 0.25f) {
                    // Downward and slanted rays start above the scene; level ones cross it at a height.
                    const Vec3 within(x, 0.3f + 0.1f * (z + 3.5f), z);
                    const Vec3 origin = fromWithin ? within : direction.y < 0.0f ? Vec3(x, 8.0f, z) : within - direction * 8.0f;
                    cast(origin, direction, x, z);
                }
}
constexpr float kGridRayLength = 20.0f;

// A ray's nearest hit is the very one Bullet's closest-hit test over the whole world reports (the
// same collider, distance and normal to the bit), though the shapes whose bounds begin beyond the
// nearest hit so far, and the boxes it starts deep inside, are not tested: over a crowd of turned
// and overlapping boxes, twins that tie at every fraction, a body of two boxes and a concave mesh,
// from above, aslant and from the side, from outside the scene and from within it.
TEST_F(QueryTest, TheNearestHitIsTheOneBulletsClosestRayTestTakes) {
    BuildRayScene();
    Frames(1);
    int hits = 0, twins = 0;
    ForEachGridRay([&](const Vec3& origin, const Vec3& direction, float x, float z) {
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, direction, hit, kGridRayLength);
        const BulletNearest expected = BulletClosestRay(origin, origin + direction * kGridRayLength);
        ASSERT_EQ(found, expected.collider != nullptr) << x << " " << z;
        if (!found) return;
        ++hits;
        if (expected.collider->gameObject()->name.rfind("Twin", 0) == 0) ++twins;
        EXPECT_EQ(hit.collider, expected.collider) << x << " " << z << ": " << hit.collider->gameObject()->name
                                                   << " for " << expected.collider->gameObject()->name;
        EXPECT_EQ(hit.distance, expected.fraction * kGridRayLength) << x << " " << z;
        EXPECT_EQ(hit.normal, glm::normalize(Vec3(expected.normal.x(), expected.normal.y(), expected.normal.z())));
    });
    EXPECT_GT(hits, 10000);
    EXPECT_GT(twins, 10) << "rays that tie between the twins";
}

// The world's ray test leaves out the boxes a ray starts deep inside, before Bullet tests them: it
// must still find every hit Bullet's own finds, no more, at the same distances.
TEST_F(QueryTest, EveryHitAlongARayIsOneBulletsOwnRayTestFinds) {
    BuildRayScene();
    Frames(1);
    int hits = 0, crowded = 0;
    std::vector<RaycastHit> found;
    ForEachGridRay([&](const Vec3& origin, const Vec3& direction, float x, float z) {
        found = Physics::RaycastAll(origin, direction, kGridRayLength);
        const std::vector<BulletNearest> expected = BulletAllRays(origin, origin + direction * kGridRayLength);
        ASSERT_EQ(found.size(), expected.size()) << x << " " << z;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].collider, expected[i].collider) << x << " " << z << " hit " << i;
            EXPECT_EQ(found[i].distance, expected[i].fraction * kGridRayLength) << x << " " << z << " hit " << i;
        }
        hits += static_cast<int>(found.size());
        crowded += found.size() >= 3;
    });
    EXPECT_GT(hits, 12000);
    EXPECT_GT(crowded, 500) << "rays through three shapes or more";
}

/// Each world object's broadphase bounds, in the world's order.
std::vector<std::pair<btVector3, btVector3>> BroadphaseBounds() {
    const btCollisionObjectArray& objects = PhysicsWorld::Current()->bulletWorld().getCollisionObjectArray();
    std::vector<std::pair<btVector3, btVector3>> bounds;
    for (int i = 0; i < objects.size(); ++i)
        bounds.emplace_back(objects[i]->getBroadphaseHandle()->m_aabbMin, objects[i]->getBroadphaseHandle()->m_aabbMax);
    return bounds;
}

// Before a query after a step, the bounds the broadphase holds are brought up to what Bullet's
// own update of every object would make them: the bodies the step moved (and a kinematic one it
// did not), and objects that joined the world after the step (added without Bullet's contact margin).
class QueryBoundsTest : public QueryTest, public testing::WithParamInterface<bool> {};

TEST_P(QueryBoundsTest, AQueryAfterAStepSeesTheBoundsBulletsOwnUpdateWouldGive) {
    Floor();
    StaticBox("Wall", {3, 1, 0}, {0.5f, 2, 2});
    GameObject* lift = DynamicBox("Lift", {-3, 0.5f, 0}, {1, 0.2f, 1});
    lift->GetComponent<Rigidbody>()->SetIsKinematic(true);
    for (int i = 0; i < 3; ++i) DynamicBox("Falling" + std::to_string(i), {0.3f * i, 2.0f + 1.5f * i, 0}, {1, 1, 1});
    Frames(5);
    lift->transform.localPosition.y += 0.3f;
    Frames(1);
    if (GetParam()) {
        StaticBox("LateWall", {-1, 1, 3}, {2, 2, 0.5f});
        DynamicBox("LateBox", {1, 4, 3}, {1, 1, 1});
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    const auto afterQuery = BroadphaseBounds();
    PhysicsWorld::Current()->bulletWorld().updateAabbs();
    const auto afterBulletsUpdate = BroadphaseBounds();
    ASSERT_EQ(afterQuery.size(), afterBulletsUpdate.size());
    for (size_t i = 0; i < afterQuery.size(); ++i) {
        EXPECT_EQ(afterQuery[i].first, afterBulletsUpdate[i].first) << "object " << i;
        EXPECT_EQ(afterQuery[i].second, afterBulletsUpdate[i].second) << "object " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BodiesMovedOrObjectsAddedAfterTheStep, QueryBoundsTest, testing::Bool());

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
    // Concave, so its hull covers the notch and its triangles do not.
    auto* mesh = LShapedPrism(Vec3(0))->GetComponent<MeshCollider>();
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
