// Bodies at rest stay at rest: on a rocking deck, in a heavy stack, and after a fall too fast for
// one step's collision test.
#include <cmath>
#include <numbers>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

class RestingTest : public PhysicsTest {};

struct RockingCase {
    float degrees;  // amplitude of the deck's roll
    float period;   // seconds
};

class RestingOnARockingDeck : public RestingTest, public testing::WithParamInterface<RockingCase> {};

// A deck that rolls gently, as a hull does under each landing, must carry what rests on it without
// letting it creep: static friction holds well below its angle (0.9 holds up to 42°).
TEST_P(RestingOnARockingDeck, BoxesStayWhereTheySettled) {
    GameObject* deck = StaticBox("Deck", {0, 0, 0}, {8, 0.5f, 4});
    auto* deckBody = deck->AddComponent<Rigidbody>();
    deckBody->SetIsKinematic(true);
    deckBody->SetFriction(1.0f);
    GameObject* boxes[] = {DynamicBox("Crate", {-2.0f, 0.75f, 0}, {1, 1, 1}, 2.0f),
                           DynamicBox("Container", {2.0f, 0.75f, 0}, {1.4f, 1, 1.4f}, 3.5f)};
    for (GameObject* box : boxes) box->GetComponent<Rigidbody>()->SetFriction(0.9f);
    Frames(50);
    Vec3 settled[2];
    for (int i = 0; i < 2; ++i) settled[i] = deck->transform.InverseTransformPoint(boxes[i]->transform.position());
    for (int frame = 0; frame < 2000; ++frame) {
        const float t = static_cast<float>(frame) * 0.02f;
        const float roll = GetParam().degrees * std::sin(2.0f * std::numbers::pi_v<float> * t / GetParam().period);
        deck->transform.SetRotation(QuatFromEuler(Vec3(0.0f, 0.0f, roll)));
        Frames(1);
    }
    for (int i = 0; i < 2; ++i) {
        const Vec3 after = deck->transform.InverseTransformPoint(boxes[i]->transform.position());
        EXPECT_LT(glm::distance(after, settled[i]), 0.02f) << boxes[i]->name << " from " << settled[i].x << " to " << after.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestingOnARockingDeck,
                         testing::Values(RockingCase{1.0f, 0.5f}, RockingCase{2.0f, 1.0f}, RockingCase{4.0f, 1.0f}));

TEST_F(RestingTest, AHeavyStackOnADeckDoesNotSinkIntoItself) {
    Floor();
    GameObject* deck = DynamicBox("Deck", {0, 0.5f, 0}, {8, 1, 4}, 60.0f);
    constexpr int kPieces = 14;
    std::vector<GameObject*> stack;
    for (int i = 0; i < kPieces; ++i)
        stack.push_back(DynamicBox("Piece" + std::to_string(i), {0, 1.5f + 1.02f * static_cast<float>(i), 0},
                                   {1.4f, 1, 1.4f}, 3.5f));
    Frames(250);
    float below = deck->transform.position().y + 0.5f;
    for (GameObject* piece : stack) {
        const float bottom = piece->transform.position().y - 0.5f;
        EXPECT_GT(bottom - below, -0.005f) << piece->name;
        below = bottom + 1.0f;
    }
}

// Bullet keeps 512 contact manifolds and pair algorithms in its pools (PhysicsWorld); a scene with
// more pairs takes the rest from Bullet's heap, and they hold as the pooled ones do.
TEST_F(RestingTest, MorePairsThanThePoolsHoldAllRest) {
    Floor();
    constexpr int kSide = 24;  // 576 boxes, each a pair with the floor
    std::vector<GameObject*> boxes;
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z)
            boxes.push_back(DynamicBox("Box" + std::to_string(x) + "_" + std::to_string(z),
                                       {-18.4f + 1.6f * static_cast<float>(x), 0.6f, -18.4f + 1.6f * static_cast<float>(z)},
                                       {1, 1, 1}));
    Frames(100);
    for (GameObject* box : boxes) EXPECT_NEAR(box->transform.position().y, 0.5f, 0.01f) << box->name;
}

struct FastCase {
    float speed;      // units per second, straight down
    float thickness;  // of the plate
};

class RestingAfterAFastFall : public RestingTest, public testing::WithParamInterface<FastCase> {};

TEST_P(RestingAfterAFastFall, APieceLandsOnAThinPlateInsteadOfPassingThrough) {
    StaticBox("Plate", {0, 0, 0}, {10, GetParam().thickness, 10});
    GameObject* piece = DynamicBox("Piece", {0, 6.0f, 0}, {0.6f, 0.6f, 0.6f});
    piece->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, -GetParam().speed, 0));
    Frames(60);
    EXPECT_GT(piece->transform.position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestingAfterAFastFall,
                         testing::Values(FastCase{60.0f, 0.2f}, FastCase{150.0f, 0.2f}, FastCase{300.0f, 0.5f}));

}  // namespace
}  // namespace physics_test
