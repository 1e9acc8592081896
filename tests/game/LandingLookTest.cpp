/*
 * Checks how hard a cargo landing looks and how a ship's foam lies on the water.
 * LandingImpact::Scale turns a mass into a bounded factor, and Apply puts such a factor on a
 * particle system's burst, size and particle cap. The factor is tested as plain arithmetic,
 * without a scene. The particle and foam tests build objects through CargoFixture, then advance
 * the particles by hand or run one frame before they read the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CargoFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ParticleSystem.h"
#include "game/cargo/LandingImpact.h"
#include "game/level/WaterlineFoam.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::LandingImpact;

TEST(LandingImpactTest, GrowsWithMassAndStaysBounded) {
    // The shipped pieces weigh 0.5 to 3.5 kg: the heaviest must land visibly harder than the lightest.
    EXPECT_GT(LandingImpact::Scale(3.5f), LandingImpact::Scale(0.5f) * 1.5f);
    EXPECT_FLOAT_EQ(LandingImpact::Scale(LandingImpact::kReferenceMass), 1.0f);
    float previous = 0.0f;
    // Masses must stay in ascending order, since each scale is compared with the one before it.
    for (float mass : {0.1f, 0.5f, 1.0f, 1.5f, 2.0f, 3.5f, 10.0f, 1.0e6f}) {
        const float scale = LandingImpact::Scale(mass);
        EXPECT_GE(scale, previous) << mass;
        EXPECT_GE(scale, LandingImpact::kMinScale) << mass;
        EXPECT_LE(scale, LandingImpact::kMaxScale) << mass;
        previous = scale;
    }
    // NaN compares false with everything, so a plain range clamp could let it through. It must end
    // at the minimum like zero and negative masses.
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(LandingImpact::Scale(bad), LandingImpact::kMinScale) << bad;
    EXPECT_EQ(LandingImpact::Of(nullptr), LandingImpact::kMinScale);
}

class LandingLookTest : public CargoFixture {};

TEST_F(LandingLookTest, ScaledPuffBurstsMoreAndBiggerParticles) {
    engine::GameObject* object = engine::GameObject::Create("puff");
    auto* puff = object->AddComponent<engine::ParticleSystem>();
    puff->looping = false;
    // With no steady emission the burst is the sole source of particles, so the count is exact: 14
    // times 2 gives 28, above the old cap of 20.
    puff->emissionRate = 0.0f;
    puff->burstCount = 14;
    puff->maxParticles = 20;
    puff->startSize = 0.5f;
    LandingImpact::Apply(*puff, 2.0f);
    puff->Simulate(0.01f);
    // The cap grows with the burst, or the bigger puff would be cut back to the old count.
    EXPECT_EQ(puff->particleCount(), 28);
    ASSERT_FALSE(puff->particles().empty());
    EXPECT_FLOAT_EQ(puff->startSize, 1.0f);

    auto* faint = engine::GameObject::Create("faint")->AddComponent<engine::ParticleSystem>();
    faint->burstCount = 1;
    faint->emissionRate = 0.0f;
    // A single particle at the smallest scale must not round down to none.
    LandingImpact::Apply(*faint, LandingImpact::kMinScale);
    faint->Simulate(0.01f);
    EXPECT_EQ(faint->particleCount(), 1);
}

TEST_F(LandingLookTest, FoamLiesLevelOnTheWaterUnderALoweredHeeledHull) {
    engine::GameObject* ship = FromPrefab("Ships/Tugboat");
    // Keeps gravity and buoyancy from moving the hull during the frame that places the foam.
    ship->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    const Vec3 hullAt(5.0f, -0.6f, 1.0f);
    ship->transform.SetPositionAndRotation(hullAt, engine::QuatFromEuler(Vec3(12.0f, 30.0f, 8.0f)));
    engine::Transform* foam = ship->transform.Find("Foam");
    ASSERT_NE(foam, nullptr);
    const float lift = foam->gameObject().GetComponent<game::WaterlineFoam>()->lift;
    Frames(1);
    const Vec3 at = foam->position();
    // The water surface is at height 0, so the foam sits at its lift even though the hull's origin
    // is at -0.6.
    EXPECT_NEAR(at.y, lift, 1e-4f);
    EXPECT_NEAR(at.x, ship->transform.position().x, 1e-4f);
    EXPECT_NEAR(at.z, ship->transform.position().z, 1e-4f);
    EXPECT_NEAR(foam->up().y, 1.0f, 1e-4f);
    // Same heading as the hull's length axis, seen from above.
    const Vec3 hullLength = ship->transform.right();
    const Vec3 foamLength = foam->right();
    // Leaving out the y parts compares headings alone, because the hull's axis is tilted and the
    // foam's is level. A turn about y takes the x axis to (cos, 0, -sin), hence the negated z.
    EXPECT_NEAR(std::atan2(-foamLength.z, foamLength.x), std::atan2(-hullLength.z, hullLength.x), 1e-4f);
}

}  // namespace
}  // namespace game_test
