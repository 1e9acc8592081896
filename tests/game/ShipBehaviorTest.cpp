/*
 * Checks the ship's rules in isolation: when a roll counts as sinking, how the ship moves to and
 * from the quay, and how its particle effects follow its state. The tilt rule is tested as a plain
 * function over a table, while the other tests put a bare ship into the scene and let frames run.
 * The fixture counts the leaving and sinking events, so a test can tell one report from none or
 * several. The effects tests build on the same ship and call its trigger, departure and arrival
 * methods directly.
 */
#include <gtest/gtest.h>

#include "CargoFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ParticleSystem.h"
#include "game/level/ADD_THIS_TO_SHIP.h"
#include "game/level/Floater.h"
#include "game/level/ShipBehavior.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::ShipBehavior;

struct TiltCase {
    float roll;
    float limit;
    bool sinks;
};

class ShipTilt : public testing::TestWithParam<TiltCase> {};

TEST_P(ShipTilt, OnlyARollPastTheLimitEitherWaySinks) {
    EXPECT_EQ(ShipBehavior::IsTiltedPastLimit(GetParam().roll, GetParam().limit), GetParam().sinks);
}

// Rolls run from 0 to 360 degrees, so 350 is ten degrees the other way: with a limit of 10 it
// stays afloat, while 349, eleven degrees over, sinks. The limit itself is still allowed, which is
// why a roll of 0 passes a limit of 0 but 0.5 doesn't.
INSTANTIATE_TEST_SUITE_P(Cases, ShipTilt,
                         testing::Values(TiltCase{10, 10, false}, TiltCase{350, 10, false}, TiltCase{11, 10, true},
                                         TiltCase{349, 10, true}, TiltCase{0, 10, false}, TiltCase{0, 0, false},
                                         TiltCase{0.5f, 0, true}, TiltCase{359.5f, 0, true}, TiltCase{180, 10, true}));

class ShipBehaviorTest : public CargoFixture {
protected:
    /// A body without gravity or flotation, so that only the ship's own forces move it.
    ShipBehavior* Ship(Vec3 position, float roll = 0.0f) {
        engine::GameObject* ship = engine::GameObject::Create("Ship");
        ship->transform.SetPositionAndRotation(position, engine::QuatFromEuler(Vec3(0.0f, 0.0f, roll)));
        auto* body = ship->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(20.0f);
        // Physics can't turn the body, so the roll given at creation stays as it is and a test
        // decides by that number alone whether the ship is past its limit of 10.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        ship->AddComponent<engine::BoxCollider>()->SetSize(Vec3(8.0f, 1.6f, 3.6f));
        auto* behavior = ship->AddComponent<ShipBehavior>();
        // The ship gets the address of the fixture's event, so that event has to outlive it.
        behavior->SetShipBehaviorParams(Vec3(18.5f, 0.0f, 0.0f), engine::MakeRef(body), 1.0f, &shipOut, 10.0f);
        behavior->onShipSink.Add([this] { ++sinks; });
        // Each call adds another listener to the shared event. A test that made two ships would
        // count every departure twice.
        shipOut.Add([this] { ++outs; });
        return behavior;
    }
    engine::Event shipOut;
    int outs = 0;
    int sinks = 0;
};

TEST_F(ShipBehaviorTest, TheDefaultLeavingEventIsTheShipsOwn) {
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    auto* behavior = ship->AddComponent<ShipBehavior>();
    // Without SetShipBehaviorParams the pointer already leads to an event with no listeners, so
    // code that uses it needs no null case.
    ASSERT_NE(behavior->onShipOut, nullptr);
    EXPECT_EQ(behavior->onShipOut->listenerCount(), 0);
}

TEST_F(ShipBehaviorTest, WithinReachOfTheQuayInXYThereIsNoPull) {
    // The ship is 0.3 off the quay's x of 18.5 but 6 off in z. A velocity of exactly zero shows
    // that z plays no part in the distance.
    ShipBehavior* ship = Ship(Vec3(18.8f, 0.0f, 6.0f));
    Frames(30);
    EXPECT_EQ(ship->rb->velocity(), Vec3(0.0f));
}

TEST_F(ShipBehaviorTest, AShipAwayFromTheQuayIsPulledTowardsIt) {
    ShipBehavior* ship = Ship(Vec3(5.0f, 0.0f, 0.0f));
    Frames(30);
    EXPECT_GT(ship->rb->velocity().x, 0.5f);
}

TEST_F(ShipBehaviorTest, ADepartingShipLeavesOncePastX55) {
    ShipBehavior* ship = Ship(Vec3(50.0f, 0.0f, 0.0f));
    engine::GameObject* object = ship->gameObject();
    // The life record is kept apart from the ship so that it can still be read after the object
    // has been destroyed; the ship pointer can't.
    auto life = object->Life();
    ship->StackingEnded();
    Seconds(3.0);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(sinks, 0);
    EXPECT_FALSE(life->alive);
}

TEST_F(ShipBehaviorTest, ATiltedShipSinksOnceAndIsRemoved) {
    ShipBehavior* ship = Ship(Vec3(18.5f, 0.0f, 0.0f), 20.0f);
    ship->gameObject()->AddComponent<game::ADD_THIS_TO_SHIP>();
    auto life = ship->gameObject()->Life();
    // A roll of 20 is past the limit of 10. After ten frames the ship is marked as sinking and has
    // lost both components, but the object still exists, since the lines below read from it.
    Frames(10);
    EXPECT_TRUE(ship->isSinking());
    EXPECT_EQ(ship->GetComponent<game::Floater>(), nullptr);
    EXPECT_EQ(ship->GetComponent<game::ADD_THIS_TO_SHIP>(), nullptr);
    Seconds(2.5);
    EXPECT_EQ(sinks, 1);
    EXPECT_FALSE(life->alive);
}

TEST_F(ShipBehaviorTest, ASinkingShipThatLeavesFirstNeverReportsTheSinking) {
    // The ship is tilted past its limit and only three units short of x = 55, so it leaves while
    // it is sinking. No sinking is counted, so the report can't come at the moment the tilt is
    // noticed.
    ShipBehavior* ship = Ship(Vec3(52.0f, 0.0f, 0.0f), 30.0f);
    ship->StackingEnded();
    Seconds(3.0);
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(sinks, 0);
}

class ShipEffectsTest : public ShipBehaviorTest {
protected:
    void SetUp() override {
        ShipBehaviorTest::SetUp();
        ship = Ship(Vec3(18.5f, 0.0f, 0.0f));
        // The order fixes the indices used below: effects[0] is the bubbles and effects[1] the
        // wake.
        for (const char* name : {"bubbles", "wake"}) {
            engine::GameObject* child = engine::GameObject::Create(name, &ship->transform());
            effects.push_back(child->AddComponent<engine::ParticleSystem>());
        }
        // The children have to be attached before this first frame, in which the ship sets up its
        // effects.
        Frames(1);
    }
    ShipBehavior* ship = nullptr;
    std::vector<engine::ParticleSystem*> effects;
};

TEST_F(ShipEffectsTest, StartShowsTheWakeAndHidesTheBubbles) {
    EXPECT_FALSE(effects[0]->isEmitting());
    EXPECT_TRUE(effects[1]->isEmitting());
}

TEST_F(ShipEffectsTest, ABubblesZoneSwapsTheEffectsAndLeavingItRestoresThem) {
    // Both boxes stand far from the ship at x = 18.5, so physics never brings them together and
    // only the direct calls below count as entering or leaving.
    engine::GameObject* zone = StaticBox("BubblesTrigger", Vec3(100.0f, 0.0f, 0.0f), Vec3(1.0f), true);
    engine::GameObject* other = StaticBox("Water", Vec3(100.0f, 5.0f, 0.0f), Vec3(1.0f), true);
    auto& zoneCollider = *zone->GetComponent<engine::BoxCollider>();
    // A trigger that isn't a bubbles zone must leave the effects as they were.
    ship->OnTriggerEnter(*other->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(effects[0]->isEmitting());
    ship->OnTriggerEnter(zoneCollider);
    EXPECT_TRUE(effects[0]->isEmitting());
    EXPECT_FALSE(effects[1]->isEmitting());
    ship->OnTriggerExit(zoneCollider);
    EXPECT_FALSE(effects[0]->isEmitting());
    EXPECT_TRUE(effects[1]->isEmitting());
}

TEST_F(ShipEffectsTest, DepartureRaisesTheWakeAndLeavesTheBubblesRate) {
    // Read before departure, because the rate is whatever the component starts with and not a
    // known constant.
    const float bubblesRate = effects[0]->emissionRate;
    ship->ShipDeparture();
    EXPECT_FLOAT_EQ(effects[1]->emissionRate, ShipBehavior::kSailingEmission);
    EXPECT_FLOAT_EQ(effects[0]->emissionRate, bubblesRate);
}

TEST_F(ShipEffectsTest, ArrivalNearTheQuayDimsTheWake) {
    // The ship is moved to 1.5 units short of the quay, and the frame lets the move take effect
    // before the arrival is triggered by hand.
    ship->rb->MovePosition(Vec3(17.0f, 0.0f, 0.0f));
    Frames(1);
    ship->ShipArrival();
    EXPECT_FLOAT_EQ(effects[1]->emissionRate, ShipBehavior::kDimmedEmission);
}

}  // namespace
}  // namespace game_test
