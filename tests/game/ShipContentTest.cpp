/*
 * Runs the shipped ship and cargo models through the physics to check that their masses, sizes and
 * flotation give playable results. A ship is launched and left to settle, cargo is then dropped
 * piece by piece, and the heel is compared with a limit. One test adds the ship's behaviour and
 * follows a whole visit, from arrival through loading to departure. The bounds are tolerances on a
 * simulation, so a change to a model, a mass or the flotation can move the results. Cases that
 * share a scene clear it before the next one starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

/// The shipped ship and cargo models afloat: a ship frozen to roll about z only, as the level
/// controller places it, loaded with pieces on its deck.
class ShipContentTest : public CargoFixture {
protected:
    // Used by the loading tests here and given to the ship's behaviour in the arrival test. The
    // roll-over test has its own, higher limit.
    static constexpr float kTiltLimit = 20.0f;

    engine::GameObject* Launch(const std::string& model) {
        engine::GameObject* ship = FromPrefab("Ships/" + model, Vec3(18.5f, 0.0f, 0.0f));
        auto* body = ship->GetComponent<engine::Rigidbody>();
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY);
        // Gives the ship time to come to rest, so that the deck height read afterwards is the
        // floating one.
        Seconds(10.0);
        return ship;
    }
    void Load(const std::string& cargo, Vec3 at) {
        engine::GameObject* piece = FromPrefab("Cargos/" + cargo, at);
        // The piece is handed to the physics here and gets one second to land, so pieces come down
        // one after another in the order of the calls.
        piece->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
        Seconds(1.0);
    }
    // Folds the angle so that both directions count alike: 350 becomes 10, and 10 stays 10. The
    // result runs from 0 to 180 and doesn't tell which side is down.
    static float Heel(const engine::GameObject& ship) {
        float roll = engine::EulerFromQuat(ship.transform.rotation()).z;
        return roll > 180.0f ? 360.0f - roll : roll;
    }
    // Adds half the collider's height to the ship's position, which gives the deck only while the
    // ship is level. The tests therefore read it before loading and reuse the number.
    static float DeckY(const engine::GameObject& ship) {
        return ship.transform.position().y + ship.GetComponent<engine::BoxCollider>()->size().y / 2.0f;
    }
};

TEST_F(ShipContentTest, EveryShipFloatsLevelWithItsDeckAboveTheWater) {
    for (const char* model : {"Tugboat", "Freighter", "Carrier"}) {
        engine::GameObject* ship = Launch(model);
        EXPECT_GT(DeckY(*ship), 0.4f) << model;
        EXPECT_LT(Heel(*ship), 1.0f) << model;
        engine::Object::Destroy(ship);
        // Lets the removal go through before the next model is launched at the same place.
        Frames(1);
    }
}

TEST_F(ShipContentTest, AGoodStackFloatsLevel) {
    engine::GameObject* ship = Launch("Tugboat");
    const float deck = DeckY(*ship);
    // Two columns 1.1 to either side of the middle at 18.5, four high. The pieces start just above
    // their resting height, the last pair at deck + 3.75.
    for (int row = 0; row < 4; ++row) {
        Load("ContainerShort", Vec3(17.4f, deck + 0.6f + row * 1.05f, 0.0f));
        Load("ContainerShort", Vec3(19.6f, deck + 0.6f + row * 1.05f, 0.0f));
    }
    Seconds(4.0);
    EXPECT_LT(Heel(*ship), 3.0f);
    EXPECT_GT(DeckY(*ship), 0.0f);
}

TEST_F(ShipContentTest, AnOffCentreLoadHeelsTheShipWithinItsLimit) {
    engine::GameObject* ship = Launch("Tugboat");
    const float deck = DeckY(*ship);
    Load("ContainerHeavy", Vec3(21.0f, deck + 0.7f, 0.0f));
    Seconds(4.0);
    // The lower bound matters as much as the upper one: a ship that hardly reacted to a load 2.5
    // units off its middle would give the player no warning.
    EXPECT_GT(Heel(*ship), 1.5f);
    EXPECT_LT(Heel(*ship), kTiltLimit);
}

TEST_F(ShipContentTest, ARecklessLoadRollsPastTheLimit) {
    engine::GameObject* ship = Launch("Tugboat");
    const float deck = DeckY(*ship);
    auto life = ship->Life();
    // Keeps the highest heel seen, since a ship may swing back or be removed after passing the
    // limit.
    float worst = 0.0f;
    for (int row = 0; row < 6 && life->alive; ++row) {
        Load("ContainerHeavy", Vec3(21.5f, deck + 0.7f + row * 1.25f, 0.0f));
        worst = std::max(worst, Heel(*ship));
    }
    EXPECT_GT(worst, kTiltLimit);
}

TEST_F(ShipContentTest, AnOffCentreLoadRollsTheTugOverWhereTheSameLoadCentredDoesNot) {
    // The level scene's tilt limit, past which the ship sinks.
    constexpr float kLevelTiltLimit = 25.0f;
    struct Case {
        float leftColumn, rightColumn;  // x of two columns of two heavy containers (14 kg), from the ship's middle
        bool rollsOver;
    };
    // Both cases carry the same four containers. The first pair of columns averages 0, while the
    // second averages 2.55 to the right, so only the placing can explain a different outcome.
    const Case cases[] = {{-1.25f, 1.25f, false}, {1.4f, 3.7f, true}};
    for (const Case& c : cases) {
        engine::GameObject* ship = Launch("Tugboat");
        const float deck = DeckY(*ship);
        auto life = ship->Life();
        float worst = 0.0f;
        for (int row = 0; row < 2 && life->alive; ++row)
            for (const float column : {c.leftColumn, c.rightColumn}) {
                Load("ContainerHeavy", Vec3(18.5f + column, deck + 0.7f + row * 1.25f, 0.0f));
                // Measured after each piece, so the lopsided moments count too: in the centred
                // case the left container of a row lands before the right one.
                worst = std::max(worst, Heel(*ship));
            }
        Seconds(3.0);
        worst = std::max(worst, Heel(*ship));
        // Compares two truth values, so the centred load has to stay within the limit just as the
        // other has to pass it.
        EXPECT_EQ(worst > kLevelTiltLimit, c.rollsOver) << "columns at " << c.leftColumn << ", " << c.rightColumn << ": " << worst;
        // Load doesn't return its pieces, so they are found by tag. Left in place, they would
        // disturb the next case.
        for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag("Cargo")) engine::Object::Destroy(piece);
        engine::Object::Destroy(ship);
        Frames(1);
    }
}

/// Arrival from the level controller's place off-screen, and departure with a three-high load, at
/// the slowest and fastest ship speeds of the levels.
TEST_F(ShipContentTest, ShipsArriveAndDepartUprightWithTheirLoad) {
    for (const char* model : {"Tugboat", "Freighter", "Carrier"}) {
        for (float speed : {0.3f, 0.45f}) {
            engine::GameObject* ship = FromPrefab(std::string("Ships/") + model, Vec3(-14.0f, 0.0f, 0.0f));
            auto* body = ship->GetComponent<engine::Rigidbody>();
            body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY);
            auto* behavior = ship->AddComponent<game::ShipBehavior>();
            // The ship is given the address of this local event, so it has to be gone before the
            // round ends; the cleanup at the bottom sees to that.
            engine::Event out;
            int outs = 0;
            out.Add([&outs] { ++outs; });
            behavior->SetShipBehaviorParams(Vec3(18.5f, 0.0f, 0.0f), engine::MakeRef(body), speed, &out, kTiltLimit);
            auto life = ship->Life();
            float worst = 0.0f;
            // Up to 80 steps of 0.25 seconds, which is 20 seconds to cover the 32.5 units from x =
            // -14 to 18.5. The loop stops early if the ship is lost, and the heel is read only
            // while it exists.
            for (int i = 0; i < 80 && life->alive; ++i) {
                Seconds(0.25);
                if (life->alive) worst = std::max(worst, Heel(*ship));
            }
            ASSERT_TRUE(life->alive) << model << " sank arriving at speed " << speed << ", heel " << worst;
            EXPECT_NEAR(body->position().x, 18.5f, 1.0f) << model;
            const float deck = DeckY(*ship);
            std::vector<engine::GameObject*> pieces;
            // Two pieces, two on top of them and one in the middle, each placed 1.1 above the
            // layer below.
            for (const Vec3 at : {Vec3(17.4f, deck + 0.6f, 0.0f), Vec3(19.6f, deck + 0.6f, 0.0f), Vec3(17.4f, deck + 1.7f, 0.0f),
                                  Vec3(19.6f, deck + 1.7f, 0.0f), Vec3(18.5f, deck + 2.8f, 0.0f)}) {
                pieces.push_back(FromPrefab("Cargos/ContainerShort", at));
                pieces.back()->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
                Seconds(1.0);
            }
            // Read before departure, because the ship may no longer exist when the number is
            // needed.
            const float deckHalfLength = ship->GetComponent<engine::BoxCollider>()->size().x / 2.0f;
            behavior->StackingEnded();
            float lag = 0.0f;
            for (int i = 0; i < 200 && life->alive; ++i) {
                Seconds(0.1);
                // Tracks the largest distance along x between a piece and the ship's middle. The
                // outer columns start at about 1.1, so only growth beyond that means sliding.
                for (const engine::GameObject* piece : pieces)
                    if (life->alive) lag = std::max(lag, std::abs(piece->transform.position().x - body->position().x));
            }
            EXPECT_EQ(outs, 1) << model << " at speed " << speed;
            // A piece has to stay at least one unit inside the end of the deck.
            EXPECT_LT(lag, deckHalfLength - 1.0f) << model << " at speed " << speed << ": a piece slid off the departing deck";
            for (engine::GameObject* piece : pieces) engine::Object::Destroy(piece);
            // A ship that has left has already been removed, so it is destroyed here only if it is
            // still there.
            if (life->alive) engine::Object::Destroy(ship);
            Frames(1);
        }
    }
}

TEST_F(ShipContentTest, ShipModelsCarryWhatTheLevelNeeds) {
    for (const char* model : {"Tugboat", "Freighter", "Carrier"}) {
        engine::GameObject* ship = FromPrefab(std::string("Ships/") + model);
        EXPECT_NE(ship->GetComponent<game::ADD_THIS_TO_SHIP>(), nullptr) << model;
        EXPECT_NE(ship->GetComponent<game::Floater>(), nullptr) << model;
        EXPECT_NE(ship->GetComponent<engine::BoxCollider>(), nullptr) << model;
        EXPECT_FALSE(ship->GetComponent<engine::Rigidbody>()->isKinematic()) << model;
        engine::Transform* trigger = ship->transform.Find("ShipTrigger");
        ASSERT_NE(trigger, nullptr) << model;
        EXPECT_EQ(trigger->gameObject().tag, "ShipTrigger");
        EXPECT_TRUE(trigger->gameObject().GetComponent<engine::BoxCollider>()->isTrigger());
        int bubbles = 0;
        int others = 0;
        // The conditional picks which of the two counters is raised. An effect counts as bubbles
        // only if its name matches exactly; whatever else is there counts as other.
        for (auto* effect : ship->GetComponentsInChildren<engine::ParticleSystem>(true))
            ++(effect->gameObject()->name == "bubbles" ? bubbles : others);
        EXPECT_GE(bubbles, 1) << model;
        EXPECT_GE(others, 1) << model;
    }
}

}  // namespace
}  // namespace game_test
