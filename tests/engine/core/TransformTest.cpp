/*
 * Checks how local and world poses relate across a parent link, how reparenting and path lookup
 * treat the hierarchy, and which convention Euler angles follow. The hierarchy tests build real
 * objects through the engine fixture, while the angle tests are pure arithmetic and need no
 * engine. Angle expectations are stated modulo a full turn, since the same rotation can be written
 * with several numbers.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Math.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public testing_support::EngineFixture {};

TEST_F(TransformTest, ChildWorldPoseFollowsParentTranslationRotationAndScale) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localRotation = QuatFromEuler({0, 0, 90});
    parent->transform.localScale = {2, 2, 2};
    GameObject* child = GameObject::Create("child", &parent->transform);
    child->transform.localPosition = {1, 0, 0};

    // Scale acts first, then rotation, then translation: (1,0,0) becomes (2,0,0), a quarter turn
    // about z makes it (0,2,0), and adding the parent's position gives (10,2,0).
    ExpectNear(child->transform.position(), {10, 2, 0});
    ExpectNear(child->transform.InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    // The argument is a world position. It equals the parent's origin, so the local position must
    // be solved back to zero.
    child->transform.SetPosition({10, 0, 0});
    ExpectNear(child->transform.localPosition, {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    GameObject* ship = GameObject::Create("ship");
    ship->transform.localPosition = {18.5f, 0, 0};
    ship->transform.localRotation = QuatFromEuler({0, 30, 0});
    GameObject* piece = GameObject::Create("piece");
    piece->transform.localPosition = {20, 3, 1};

    piece->transform.SetParent(&ship->transform, true);
    // With true the world pose is kept, so the local values have to be recomputed against the
    // moved and turned ship.
    ExpectNear(piece->transform.position(), {20, 3, 1});

    GameObject* other = GameObject::Create("other");
    other->transform.localPosition = {1, 2, 3};
    other->transform.SetParent(&ship->transform, false);
    ExpectNear(other->transform.localPosition, {1, 2, 3});
    EXPECT_EQ(other->transform.parent(), &ship->transform);
    // The piece is already a child of the ship, so this would close a loop in the hierarchy and
    // must be refused.
    EXPECT_THROW(ship->transform.SetParent(&piece->transform), std::logic_error);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform);
    GameObject* b = GameObject::Create("b", &root->transform);
    GameObject::Create("deep", &a->transform);
    // The path starts below the object it is called on, so "root" itself is not part of it.
    EXPECT_EQ(root->transform.Find("a/deep"), a->transform.GetChild(0));
    EXPECT_EQ(root->transform.Find("a/missing"), nullptr);
    b->transform.SetAsFirstSibling();
    EXPECT_EQ(root->transform.GetChild(0), &b->transform);
    // Moving b to the front pushes a from index 0 to 1.
    EXPECT_EQ(a->transform.GetSiblingIndex(), 1);
}

struct EulerCase {
    Vec3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, AnglesReadBackInZeroTo360) {
    const Vec3 in = GetParam().degrees;
    const Vec3 out = EulerFromQuat(QuatFromEuler(in));
    const Vec3 expected{WrapDegrees(in.x), WrapDegrees(in.y), WrapDegrees(in.z)};
    for (int axis = 0; axis < 3; ++axis) {
        float difference = std::fabs(out[axis] - expected[axis]);
        // Measures the shorter way round the circle: 359.999 against 0 differs by 0.001, not by
        // 359.999.
        difference = std::min(difference, 360.0f - difference);
        EXPECT_LT(difference, 1e-2f) << "axis " << axis;
        EXPECT_GE(out[axis], 0.0f);
        EXPECT_LT(out[axis], 360.0f);
    }
}

// The x angles stay within 45 degrees of zero. At x = 90 or -90 the y and z turns share an axis,
// and beyond that another triple describes the same rotation, so the angles would not read back
// one by one.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{10, 20, 30}}, EulerCase{{-10, 0, 0}},
                                           EulerCase{{0, 0, -5}}, EulerCase{{45, 190, 300}}, EulerCase{{0, 359, 0}}));

TEST(EulerConvention, ZTurnsFirstThenXThenY) {
    // Turning (0, 90, 90): z first takes +x to +y; x leaves +y; y leaves +y.
    const Quat q = QuatFromEuler({0, 90, 90});
    const Vec3 turned = q * Vec3(1, 0, 0);
    // Were y applied first, +x would go to -z, z would leave it there, and this component would be
    // 0.
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);
    // Turning (90, 90, 0): x takes +z to -y, and y keeps -y.
    const Vec3 forward = QuatFromEuler({90, 90, 0}) * Vec3(0, 0, 1);
    // With y first, +z would go to +x and x would leave it there, again giving 0 instead of -1.
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
}

}  // namespace
