/*
 * Tests the magnet, which attracts cargo, and the repeller, which pushes it away, first as pure
 * functions and then on bodies in a running scene. The law tests feed positions to PullOn and
 * PushOn and compare the force. The in-play tests place a loose piece and a weightless body, run
 * two frames so that a force is added and then applied, and read the speeds. They also pin down
 * when nothing may happen: too close to the magnet, centre out of reach, body not cargo, or piece
 * still kinematic. One test runs the magnet with its model's own values among falling and resting
 * crates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SpecialCargoFixture.h"
#include "engine/physics/Physics.h"
#include "game/cargo/CargoKinds.h"
#include "game/cargo/MagneticCargo.h"
#include "game/cargo/MagneticCargoInverted.h"
#include "game/cargo/GameFrame.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::MagneticCargo;
using game::MagneticCargoInverted;

/// The magnitude the pull law gives: force × d × (1 − d / radius).
float PullStrength(float d, float radius, float force) { return force * d * (1.0f - d / radius); }

struct PullCase {
    float distance;
    bool pulls;
};

class SpecialCargoMagnetThreshold : public testing::TestWithParam<PullCase> {};

TEST_P(SpecialCargoMagnetThreshold, PullsOnlyBeyondTwoPointZeroFive) {
    // The limit itself does not pull: 2.05 is false and 2.06 true. Pulls knows nothing of the
    // radius, so 9 is true here although the force law gives zero at that distance.
    EXPECT_EQ(MagneticCargo::Pulls(GetParam().distance), GetParam().pulls);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoMagnetThreshold,
                         testing::Values(PullCase{0.0f, false}, PullCase{2.0f, false}, PullCase{2.05f, false},
                                         PullCase{2.06f, true}, PullCase{5.0f, true}, PullCase{9.0f, true}));

// Shared by the magnet and the repeller laws; for the repeller the expected values are positive,
// away from the origin.
struct LawCase {
    float distance;
    float expected;  // signed along +x: negative pulls towards the magnet at the origin
};

class SpecialCargoMagnetLaw : public testing::TestWithParam<LawCase> {};

TEST_P(SpecialCargoMagnetLaw, PullIsZeroAtTheCentreAndTheRimAndStrongestHalfWay) {
    // Half way out the force peaks: 50 × 4 × (1 − 4 / 8) = 100, towards the magnet and so −100
    // along x. At 9 the bare formula would turn negative, 50 × 9 × (1 − 9 / 8) = −56.25, and push
    // the body away; the law has to return zero instead.
    const Vec3 pull = MagneticCargo::PullOn(Vec3(0.0f), Vec3(GetParam().distance, 0.0f, 0.0f), 8.0f, 50.0f);
    EXPECT_NEAR(pull.x, GetParam().expected, 1e-3f);
    EXPECT_EQ(pull.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoMagnetLaw,
                         testing::Values(LawCase{0.0f, 0.0f}, LawCase{2.06f, -PullStrength(2.06f, 8.0f, 50.0f)},
                                         LawCase{4.0f, -100.0f}, LawCase{8.0f, 0.0f},
                                         LawCase{9.0f, 0.0f}));

class SpecialCargoRepellerLaw : public testing::TestWithParam<LawCase> {};

TEST_P(SpecialCargoRepellerLaw, PushIsZeroAtTheCentreAndTheRadius) {
    // The same curve with the opposite direction: at 1 it gives 100 × 1 × (1 − 1 / 5) = 80, and at
    // 2.5 its peak of 125. Past the radius, at 6, it must stay zero and not become a pull.
    const Vec3 push = MagneticCargoInverted::PushOn(Vec3(0.0f), Vec3(GetParam().distance, 0.0f, 0.0f), 5.0f, 100.0f);
    EXPECT_NEAR(push.x, GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoRepellerLaw,
                         testing::Values(LawCase{0.0f, 0.0f}, LawCase{1.0f, 80.0f}, LawCase{2.5f, 125.0f},
                                         LawCase{5.0f, 0.0f}, LawCase{6.0f, 0.0f}));

class SpecialCargoMagnet : public SpecialCargoFixture {
protected:
    /// The velocity one frame's force gives a 1 kg body in one step: a force law is one 60 Hz frame's
    /// worth, and a frame of this fixture is 0.02 s long.
    static float OneFrameSpeed(float force) { return force * kStep * (kStep / game::GameFrame::kSeconds); }
    /// Velocity of `body` after the forces of one frame have acted for one step.
    static Vec3 VelocityOf(const engine::Rigidbody& body) { return body.velocity(); }
};

struct MagnetCase {
    float distance;
    float expectedForce;  // on the 1 kg body, towards the magnet
};

class SpecialCargoMagnetInPlay : public SpecialCargoMagnet, public testing::WithParamInterface<MagnetCase> {};

TEST_P(SpecialCargoMagnetInPlay, ALooseMagnetPullsACargoBodyAndIsPulledBack) {
    engine::Rigidbody* magnet = LoosePiece("ContainerMagnet", Vec3(0.0f));
    KindAtConstruction<MagneticCargo>(*magnet->gameObject());
    engine::Rigidbody* other = FloatingBody("Other", "Cargo", Vec3(GetParam().distance, 0.0f, 0.0f));
    // Frame 1 starts the magnet and adds the force; frame 2's step applies it.
    Frames(2);
    // At distance 4 the force of 100 gives 100 × 0.02 × (0.02 × 60) = 2.4. The second factor
    // scales a force meant for a 60 Hz frame to this fixture's longer one.
    EXPECT_NEAR(-other->velocity().x, OneFrameSpeed(GetParam().expectedForce), 1e-3f);
    // The counter-force on the 2 kg magnet.
    EXPECT_NEAR(magnet->velocity().x * magnet->mass(), -other->velocity().x * other->mass(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoMagnetInPlay,
                         testing::Values(MagnetCase{2.05f, 0.0f}, MagnetCase{2.06f, PullStrength(2.06f, 8.0f, 50.0f)},
                                         MagnetCase{4.0f, 100.0f}));

TEST_F(SpecialCargoMagnet, PiecesThatOnlyReachIntoTheFieldWithAnEndNeitherPushNorPullIt) {
    // Long boxes lying below a magnet and a repeller, centres beyond reach, near ends inside it: a
    // loose magnet above a stack is not held up by them, and the pieces are not moved.
    for (const bool repeller : {false, true}) {
        const float radius = repeller ? 5.0f : 8.0f;
        engine::Rigidbody* piece = LoosePiece(repeller ? "ContainerMagnetInverted" : "ContainerMagnet", Vec3(0.0f));
        if (repeller)
            KindAtConstruction<MagneticCargoInverted>(*piece->gameObject());
        else
            KindAtConstruction<MagneticCargo>(*piece->gameObject());
        std::vector<engine::Rigidbody*> ends;
        for (const float side : {-1.0f, 1.0f}) {
            // For the magnet the centres lie at x = ±9 and the boxes, 4 long, reach in to ±7,
            // inside the radius of 8. For the repeller it is ±6 and ±4 against a radius of 5. The
            // force has to go by the centre, not by the nearest point of the box.
            engine::Rigidbody* end = FloatingBody("End", "Cargo", Vec3(side * (radius + 1.0f), -1.0f, 0.0f));
            end->GetComponent<engine::BoxCollider>()->SetSize(Vec3(4.0f, 1.0f, 1.0f));
            ends.push_back(end);
        }
        // Counts the piece itself and both boxes. It shows that the overlap query does find them,
        // so the zero speeds below come from the law and not from a missed body.
        ASSERT_GE(engine::Physics::OverlapSphere(Vec3(0.0f), radius).size(), 3u) << "both ends reach in";
        Frames(5);
        EXPECT_EQ(glm::length(piece->velocity()), 0.0f) << repeller;
        for (engine::Rigidbody* end : ends) EXPECT_EQ(glm::length(end->velocity()), 0.0f) << repeller;
        engine::Object::Destroy(piece->gameObject());
        for (engine::Rigidbody* end : ends) engine::Object::Destroy(end->gameObject());
        // The next round builds its piece at the same spot, so the old bodies are destroyed and a
        // frame run first.
        Frames(1);
    }
}

TEST_F(SpecialCargoMagnet, TheShippedMagnetDrawsAFallingPieceInAndLeavesTheRestingLoadWhereItIs) {
    // A deck with the ships' friction.
    auto* deck = StaticBox("Ship", Vec3(0.0f, -0.5f, 0.0f), Vec3(12.0f, 1.0f, 4.0f))->AddComponent<engine::Rigidbody>();
    // The deck gets a body so that its friction can be set, and it is kinematic so that neither
    // the load nor the magnet moves it.
    deck->SetIsKinematic(true);
    deck->SetFriction(1.0f);
    engine::Rigidbody* resting = FromPrefab("Cargos/CrateSmall", Vec3(-3.5f, 0.5f, 0.0f))->GetComponent<engine::Rigidbody>();
    resting->SetIsKinematic(false);
    engine::GameObject* magnet = FromPrefab("Cargos/ContainerMagnet", Vec3(0.0f, 0.6f, 0.0f));
    ASSERT_NE(game::CargoKinds::Global().Attach("MagneticCargo", *magnet), nullptr);
    magnet->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    Frames(50);
    // Taken after one second, when the crate has settled, so the comparison below measures drift
    // while the other crate falls.
    const Vec3 restingAt = resting->position();
    engine::Rigidbody* falling = FromPrefab("Cargos/CrateSmall", Vec3(3.5f, 6.0f, 0.0f))->GetComponent<engine::Rigidbody>();
    falling->SetIsKinematic(false);
    Frames(100);
    EXPECT_LT(glm::distance(resting->position(), restingAt), 0.2f) << "friction holds a resting piece";
    EXPECT_LT(falling->position().y, 1.5f) << "it has come down";
    // It was dropped at x = 3.5, so it has to move at least half a unit sideways during the fall.
    EXPECT_LT(falling->position().x, 3.0f) << "drawn towards the magnet as it fell";
    EXPECT_LT(glm::distance(magnet->transform.position(), Vec3(0.0f, 0.5f, 0.0f)), 0.5f);
}

TEST_F(SpecialCargoMagnet, BodiesThatAreNotCargoAreLeftAlone) {
    engine::Rigidbody* magnet = LoosePiece("ContainerMagnet", Vec3(0.0f));
    KindAtConstruction<MagneticCargo>(*magnet->gameObject());
    // At this distance a cargo body of the same mass would feel a force of 100, so the missing tag
    // is what keeps it still. The magnet must not feel a counter-force either.
    engine::Rigidbody* ship = FloatingBody("Ship", "Untagged", Vec3(4.0f, 0.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(glm::length(ship->velocity()), 0.0f);
    EXPECT_EQ(glm::length(magnet->velocity()), 0.0f);
}

TEST_F(SpecialCargoMagnet, AHangingMagnetOrRepellerExertsNothing) {
    for (const bool repeller : {false, true}) {
        engine::Rigidbody* piece = LoosePiece(repeller ? "ContainerMagnetInverted" : "ContainerMagnet", Vec3(0.0f));
        // A kinematic piece stands for one still hanging. It is set before the first frame, so the
        // kind never runs on a loose body.
        piece->SetIsKinematic(true);
        if (repeller)
            KindAtConstruction<MagneticCargoInverted>(*piece->gameObject());
        else
            KindAtConstruction<MagneticCargo>(*piece->gameObject());
        // Distance 3 lies beyond the magnet's limit of 2.05 and inside both radii. The laws would
        // give 93.75 and 120 here, so the zero speed below is due to the piece being kinematic.
        engine::Rigidbody* other = FloatingBody("Other", "Cargo", Vec3(3.0f, 0.0f, 0.0f));
        Frames(5);
        EXPECT_EQ(glm::length(other->velocity()), 0.0f) << repeller;
        // Released, the same piece acts.
        piece->SetIsKinematic(false);
        // One frame to add the force and one to apply it.
        Frames(2);
        EXPECT_GT(glm::length(other->velocity()), 0.0f) << repeller;
        engine::Object::Destroy(piece->gameObject());
        engine::Object::Destroy(other->gameObject());
        Frames(1);
    }
}

struct RepellerCase {
    float distance;
    float expectedForce;  // on the 1 kg body, away from the repeller
};

class SpecialCargoRepellerInPlay : public SpecialCargoMagnet, public testing::WithParamInterface<RepellerCase> {};

TEST_P(SpecialCargoRepellerInPlay, ALooseRepellerPushesWithoutCounterForce) {
    engine::Rigidbody* repeller = LoosePiece("ContainerMagnetInverted", Vec3(0.0f));
    KindAtConstruction<MagneticCargoInverted>(*repeller->gameObject());
    engine::Rigidbody* other = FloatingBody("Other", "Cargo", Vec3(GetParam().distance, 0.0f, 0.0f));
    Frames(2);
    // The peak force of 125 gives 125 × 0.02 × 1.2 = 3. The case at distance 2 expects a push of
    // 120 where a magnet would already be silent, so the repeller has no inner limit at that
    // distance.
    EXPECT_NEAR(other->velocity().x, OneFrameSpeed(GetParam().expectedForce), 1e-3f);
    // Unlike the magnet, the repeller is loose and still must not move at all.
    EXPECT_EQ(glm::length(repeller->velocity()), 0.0f);
}

// At 5 the other box still reaches into the sphere, and its centre lies exactly on the radius.
INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoRepellerInPlay,
                         testing::Values(RepellerCase{5.0f, 0.0f}, RepellerCase{2.5f, 125.0f},
                                         RepellerCase{2.0f, 2.0f * 0.6f * 100.0f}));

}  // namespace
}  // namespace game_test
