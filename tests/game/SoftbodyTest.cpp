/*
 * Checks a spring-and-damper vertex numerically, without an engine or scene. The free-running
 * tests go through Integrate, which applies the spring to the velocity, damps that velocity and
 * then moves the position with it, so each step works on the result of the one before. The
 * parameterised suites call the damping or the pressure step alone, so the expected velocity can
 * be worked out by hand from a single formula.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/cargo/Softbody.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::Softbody;

constexpr float kFrame = 1.0f / 60.0f;

/// One frame of the soft body's integration, in its order: spring, damping, move.
void Integrate(Softbody& vertex, float bounceSpeed, float stiffness, float dt = kFrame) {
    vertex.UpdateVelocity(bounceSpeed, dt);
    vertex.Settle(stiffness, dt);
    vertex.Move(dt);
}

TEST(Softbody, ConstructionSetsTheFourFieldsAndTheDisplacement) {
    // The displacement is current minus initial position: (1.5 − 1, 2 − 2, 2 − 3) = (0.5, 0, −1).
    // Swapping the two position arguments would flip its sign.
    const Softbody vertex(7, Vec3(1.0f, 2.0f, 3.0f), Vec3(1.5f, 2.0f, 2.0f), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(vertex.VerticeIndex, 7);
    EXPECT_EQ(vertex.InitialVertexPos, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(vertex.CurrentVelocity, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(vertex.GetCurrentDisplacement(), Vec3(0.5f, 0.0f, -1.0f));
}

TEST(Softbody, WithoutStiffnessTheSpringOscillatesWithoutDyingOut) {
    for (const float bounceSpeed : {10.0f, 60.0f, 200.0f}) {
        Softbody vertex(0, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f));
        float firstPeak = 0.0f;
        float lastPeak = 0.0f;
        int signChanges = 0;
        float previous = 0.0f;
        // 1200 frames are 20 s. The peaks of the first and the last 5 s are compared, and even the
        // slowest spring (k = 10, a period of about 2 s) swings fully inside such a window. With k
        // = 10 about 20 zero crossings are expected and more than 17 required; the margin of 3
        // absorbs the rounding and the unfinished last swing.
        for (int frame = 0; frame < 1200; ++frame) {
            Integrate(vertex, bounceSpeed, 0.0f);
            const float x = vertex.GetCurrentDisplacement().x;
            if (frame < 300) firstPeak = std::max(firstPeak, std::abs(x));
            if (frame >= 900) lastPeak = std::max(lastPeak, std::abs(x));
            if (frame > 0 && (x > 0.0f) != (previous > 0.0f)) ++signChanges;
            previous = x;
        }
        EXPECT_GT(firstPeak, 0.0f) << bounceSpeed;
        EXPECT_GT(lastPeak, 0.95f * firstPeak) << bounceSpeed;
        EXPECT_LT(lastPeak, 1.05f * firstPeak) << bounceSpeed;
        // About sqrt(k) / π crossings per second over 20 s.
        EXPECT_GT(signChanges, static_cast<int>(20.0f * std::sqrt(bounceSpeed) / 3.1416f) - 3) << bounceSpeed;
    }
}

TEST(Softbody, StiffnessSettlesTheVertexAtItsRestPosition) {
    Softbody vertex(0, Vec3(1.0f), Vec3(1.0f), Vec3(0.0f, 2.0f, 0.0f));
    // Damping 4 shrinks the swing roughly as e^(−2t), so after 600 frames (10 s) about e^(−20) of
    // it is left, far below both limits.
    for (int frame = 0; frame < 600; ++frame) Integrate(vertex, 60.0f, 4.0f);
    EXPECT_LT(glm::length(vertex.GetCurrentDisplacement()), 1e-4f);
    EXPECT_LT(glm::length(vertex.CurrentVelocity), 1e-3f);
}

TEST(Softbody, TheNewVelocityMovesThePositionInTheSameFrame) {
    Softbody vertex(0, Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f));
    // The spring gives v = −30 × 1 × 0.1 = −3, and the move gives x = 1 − 3 × 0.1 = 0.7. Moving
    // before the velocity update would leave x at 1.
    Integrate(vertex, 30.0f, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(vertex.CurrentVelocity.x, -3.0f);
    EXPECT_FLOAT_EQ(vertex.CurrentVertexPos.x, 0.7f);
}

struct SettleCase {
    float stiffness;
    float dt;
    float factor;
};

class SoftbodySettle : public testing::TestWithParam<SettleCase> {};

TEST_P(SoftbodySettle, DampingScalesTheVelocityByOneMinusDtTimesStiffness) {
    Softbody vertex(0, Vec3(0.0f), Vec3(0.0f), Vec3(2.0f, -1.0f, 0.5f));
    // For stiffness 6 and dt 0.1 the factor is 1 − 0.6 = 0.4, so the x velocity drops from 2 to
    // 0.8.
    vertex.Settle(GetParam().stiffness, GetParam().dt);
    EXPECT_FLOAT_EQ(vertex.CurrentVelocity.x, 2.0f * GetParam().factor);
    EXPECT_FLOAT_EQ(vertex.CurrentVelocity.y, -1.0f * GetParam().factor);
}

// Above dt × stiffness = 1 the velocity flips sign each frame.
INSTANTIATE_TEST_SUITE_P(Cases, SoftbodySettle,
                         testing::Values(SettleCase{0.0f, kFrame, 1.0f}, SettleCase{6.0f, 0.1f, 0.4f},
                                         SettleCase{10.0f, 0.1f, 0.0f}, SettleCase{15.0f, 0.1f, -0.5f}));

struct PressureCase {
    Vec3 vertex;
    Vec3 point;
    float pressure;
    Vec3 velocityChange;  // over dt = 0.5
};

class SoftbodyPressure : public testing::TestWithParam<PressureCase> {};

TEST_P(SoftbodyPressure, ThePushPointsAwayAndFallsOffWithTheSquareOfTheDistance) {
    // The vertex starts at rest with no displacement, so its velocity afterwards is exactly the
    // change made by the push.
    Softbody vertex(0, GetParam().vertex, GetParam().vertex, Vec3(0.0f));
    vertex.ApplyVertexPressure(GetParam().point, GetParam().pressure, 0.5f);
    // Dividing a zero vector by its own length gives NaN, which is what the case with the vertex
    // at the pressure point would produce without special handling.
    EXPECT_FALSE(std::isnan(vertex.CurrentVelocity.x));
    EXPECT_NEAR(vertex.CurrentVelocity.x, GetParam().velocityChange.x, 1e-5f);
    EXPECT_NEAR(vertex.CurrentVelocity.y, GetParam().velocityChange.y, 1e-5f);
    EXPECT_NEAR(vertex.CurrentVelocity.z, GetParam().velocityChange.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftbodyPressure,
    testing::Values(
        // The vertex exactly at the point: the zero vector normalised is zero, so no push.
        PressureCase{Vec3(0.5f, 0.5f, 0.5f), Vec3(0.5f, 0.5f, 0.5f), 100.0f, Vec3(0.0f)},
        // Distance 1: 10 / (1 + 1) × 0.5 along +x.
        PressureCase{Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f), 10.0f, Vec3(2.5f, 0.0f, 0.0f)},
        // Distance 3 below: 10 / 10 × 0.5 along −y.
        PressureCase{Vec3(0.0f, -3.0f, 0.0f), Vec3(0.0f), 10.0f, Vec3(0.0f, -0.5f, 0.0f)},
        // Distance 5 (3-4-5): 26 / 26 × 0.5 along (0.6, 0.8, 0).
        PressureCase{Vec3(3.0f, 4.0f, 0.0f), Vec3(0.0f), 26.0f, Vec3(0.3f, 0.4f, 0.0f)},
        PressureCase{Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f), 0.0f, Vec3(0.0f)}));

}  // namespace
}  // namespace game_test
