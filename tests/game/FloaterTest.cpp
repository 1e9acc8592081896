/*
 * Checks that a Floater turns a box into voxel points, shares one buoyant force among them and
 * holds the body up at a water surface at y = 0. The fixture tests build a cube, run a frame so
 * that its points exist, then read them or let the physics run on. The weld and submersion tests
 * call static helpers on bare numbers: closest pairs of points merge down to a target count, and a
 * point's depth gives its share of the force.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CargoFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Floater.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::Floater;

class FloaterTest : public CargoFixture {
protected:
    /// A unit-edged cube of `mass` with a box collider and a Floater, started.
    Floater* Cube(float mass, Vec3 position, int slices = 2) {
        engine::GameObject* cube = engine::GameObject::Create("Cube");
        cube->transform.SetPosition(position);
        cube->AddComponent<engine::Rigidbody>()->SetMass(mass);
        cube->AddComponent<engine::BoxCollider>();
        auto* floater = cube->AddComponent<Floater>();
        // Set before the first frame, because the slicing is done when the Floater starts.
        floater->slicesPerAxis = slices;
        Frames(1);
        return floater;
    }
};

TEST_F(FloaterTest, CubeOfMass250SharesItsForceOverEightVoxels) {
    Floater* floater = Cube(250.0f, Vec3(0.0f, 5.0f, 0.0f));
    ASSERT_EQ(floater->voxels.size(), 8u);
    // The volume is mass over a density of 500, not the collider's size: 250 / 500 = 0.5, which
    // gives a full force of 4905 and 613.125 for each of the 8 voxels.
    const float full = Floater::WATER_DENSITY * 9.81f * (250.0f / 500.0f);
    EXPECT_NEAR(floater->localArchimedesForce.y, full / 8.0f, 0.01f);
    EXPECT_FLOAT_EQ(floater->localArchimedesForce.x, 0.0f);
    EXPECT_FLOAT_EQ(floater->voxelHalfHeight, 0.25f);
}

TEST_F(FloaterTest, SlicingDoublesOnlyTheDepthCoordinate) {
    // Placed off the origin, so offsets of 0.25 show that voxels are kept in the cube's own space.
    Floater* floater = Cube(250.0f, Vec3(3.0f, 5.0f, 2.0f));
    for (const Vec3& voxel : floater->voxels) {
        EXPECT_FLOAT_EQ(std::abs(voxel.x), 0.25f);
        EXPECT_FLOAT_EQ(std::abs(voxel.y), 0.25f);
        EXPECT_FLOAT_EQ(std::abs(voxel.z), 0.5f);
    }
    // The measuring pose is undone.
    EXPECT_EQ(floater->transform().position(), Vec3(3.0f, 5.0f, 2.0f));
}

TEST_F(FloaterTest, ThreeSlicesWeldTwentySevenPointsToSixteen) {
    Floater* floater = Cube(250.0f, Vec3(0.0f, 5.0f, 0.0f), 3);
    EXPECT_EQ(floater->voxels.size(), 16u);
    // The force is divided by the 16 points left after the weld, not by the 27 cut: about 306.6
    // each.
    EXPECT_NEAR(floater->localArchimedesForce.y, 4905.0f / 16.0f, 0.01f);
}

TEST(FloaterWeld, ClosestPairBecomesItsMidpointAtTheEnd) {
    std::vector<Vec3> points{{0, 0, 0}, {10, 0, 0}, {0.5f, 0, 0}, {20, 0, 0}};
    // Points 0 and 2 are 0.5 apart, the closest pair. Both are removed and (0.25, 0, 0) is
    // appended, so the others move up.
    Floater::WeldPoints(points, 3);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], Vec3(10, 0, 0));
    EXPECT_EQ(points[1], Vec3(20, 0, 0));
    EXPECT_EQ(points[2], Vec3(0.25f, 0, 0));
}

TEST(FloaterWeld, TwentySevenGridPointsTakeElevenWelds) {
    std::vector<Vec3> points;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) points.emplace_back(x, y, z * 2.0f);
    Floater::WeldPoints(points, 16);
    EXPECT_EQ(points.size(), 16u);
    // The first weld joins the first pair at distance 1 in list order: (0,0,0) and (0,1,0).
    EXPECT_TRUE(std::find(points.begin(), points.end(), Vec3(0, 0, 0)) == points.end());
}

struct WeldCase {
    size_t count;
    int target;
    size_t expected;
};

class FloaterWeldLimits : public testing::TestWithParam<WeldCase> {};

TEST_P(FloaterWeldLimits, LeaveShortListsAndLowTargetsAlone) {
    const WeldCase c = GetParam();
    std::vector<Vec3> points;
    for (size_t i = 0; i < c.count; ++i) points.emplace_back(static_cast<float>(i * i), 0, 0);
    Floater::WeldPoints(points, c.target);
    EXPECT_EQ(points.size(), c.expected);
}

// A target below 2 changes nothing (5 points stay 5), nor does a target at or above the count; {5,
// 2, 2} welds three times.
INSTANTIATE_TEST_SUITE_P(Cases, FloaterWeldLimits,
                         testing::Values(WeldCase{2, 1, 2}, WeldCase{2, 0, 2}, WeldCase{5, 1, 5}, WeldCase{5, 2, 2},
                                         WeldCase{5, 5, 5}, WeldCase{5, 9, 5}, WeldCase{3, 2, 2}));

TEST(FloaterWeld, ATieKeepsThePairFoundFirst) {
    // Pairs (0, 2) and (1, 3) are both 1 apart; the first one found must not be replaced by an
    // equal one.
    const std::vector<Vec3> points{{0, 0, 0}, {5, 0, 0}, {1, 0, 0}, {6, 0, 0}};
    int first = -1;
    int second = -1;
    Floater::FindClosestPoints(points, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

struct SubmersionCase {
    float y;
    float expected;
};

class FloaterSubmersion : public testing::TestWithParam<SubmersionCase> {};

TEST_P(FloaterSubmersion, ShareGrowsWithDepthAndIsClamped) {
    // The share is (level - y + half height) / (2 * half height), held within 0 and 1: y = 0.125
    // gives (0 - 0.125 + 0.25) / 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Floater::SubmersionFactor(0.0f, GetParam().y, 0.25f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloaterSubmersion,
                         testing::Values(SubmersionCase{0.0f, 0.5f}, SubmersionCase{-0.25f, 1.0f},
                                         SubmersionCase{-3.0f, 1.0f}, SubmersionCase{0.25f, 0.0f},
                                         SubmersionCase{0.125f, 0.25f}, SubmersionCase{2.0f, 0.0f}));

TEST_F(FloaterTest, AVoxelAboveTheWaterGetsNoForce) {
    Floater* floater = Cube(250.0f, Vec3(0.0f, 5.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(floater->forces.empty());
}

TEST_F(FloaterTest, ACubeOfHalfTheWaterDensitySettlesAtTheWaterline) {
    // With the centre at y = 0 the lower four voxels, at -0.25, are fully under and the upper
    // four, at 0.25, are dry. That gives 4 * 613.125 = 2452.5, the cube's weight of 250 * 9.81.
    Floater* floater = Cube(250.0f, Vec3(0.0f, 1.0f, 0.0f));
    Seconds(15.0);
    const auto* body = floater->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(body->position().y, 0.0f, 0.3f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_FALSE(floater->forces.empty());
}

TEST_F(FloaterTest, WithoutItsFloaterTheCubeSinks) {
    Floater* floater = Cube(250.0f, Vec3(0.0f, 0.0f, 0.0f));
    Seconds(3.0);
    // Fetched while the Floater still exists, since the cube is needed after the Floater is
    // destroyed.
    engine::GameObject* cube = floater->gameObject();
    engine::Object::Destroy(floater);
    Seconds(2.0);
    EXPECT_LT(cube->transform.position().y, -5.0f);
}

TEST_F(FloaterTest, AMissingBodyIsAddedWithAWarning) {
    engine::GameObject* cube = engine::GameObject::Create("Bare");
    cube->transform.SetPosition(Vec3(0.0f, 5.0f, 0.0f));
    cube->AddComponent<engine::BoxCollider>();
    cube->AddComponent<Floater>();
    Frames(1);
    EXPECT_NE(cube->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Bare"));
}

}  // namespace
}  // namespace game_test
