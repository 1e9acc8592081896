/*
 * Checks that a StickyCargo piece welds itself to what it lands on: it becomes a child of that
 * object and gets a FixedJoint to its body. The tests drop a piece, step frames until
 * canSetParent() turns false, which marks the weld, and then move or hit the partners to see
 * whether the pair holds. The last two add a CargoBehavior to the same object and check that the
 * weld does not cut off the ordinary landing work, such as scoring and coming to rest.
 */
#include <gtest/gtest.h>

#include "SpecialCargoFixture.h"
#include "engine/physics/FixedJoint.h"
#include "engine/scene/LineRenderer.h"
#include "game/cargo/StickyCargo.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::StickyCargo;

class SpecialCargoSticky : public SpecialCargoFixture {
protected:
    /// A sticky piece falling under gravity from `position`.
    StickyCargo* Sticky(Vec3 position) {
        engine::GameObject* piece = FromPrefab("Cargos/ContainerSticky", position);
        piece->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
        return piece->AddComponent<StickyCargo>();
    }
    // Stops at the first frame in which the piece has welded, so callers see the state right after
    // the landing. The limit of 150 frames turns a piece that misses its target into a failure
    // instead of an endless loop.
    void LandOn(StickyCargo& sticky) {
        for (int frame = 0; frame < 150 && sticky.canSetParent(); ++frame) Frames(1);
        ASSERT_FALSE(sticky.canSetParent());
    }
};

TEST_F(SpecialCargoSticky, APieceOnTheShipRidesWithTheShip) {
    // The large mass keeps the landing piece from pushing the ship noticeably off its place.
    engine::Rigidbody* ship = FloatingBody("Ship", "Untagged", Vec3(0.0f), 1000.0f);
    ship->GetComponent<engine::BoxCollider>()->SetSize(Vec3(10.0f, 1.0f, 4.0f));
    StickyCargo* sticky = Sticky(Vec3(0.0f, 2.0f, 0.0f));
    LandOn(*sticky);
    EXPECT_EQ(sticky->transform().parent(), &ship->transform());
    auto* joint = sticky->GetComponent<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), ship);
    // Lets the impact die down, so the offset recorded next is that of the settled pair.
    Frames(5);
    const Vec3 offset = sticky->transform().position() - ship->transform().position();
    for (int frame = 0; frame < 100; ++frame) {
        // Set again in each frame, so that the ship keeps its speed whatever the joint and the
        // contacts take from it.
        ship->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
        Frames(1);
    }
    // Without this a ship that stood still would pass the offset checks below.
    EXPECT_GT(ship->transform().position().x, 5.0f);
    const Vec3 offsetAfter = sticky->transform().position() - ship->transform().position();
    EXPECT_NEAR(offsetAfter.x, offset.x, 0.05f);
    EXPECT_NEAR(offsetAfter.y, offset.y, 0.05f);
}

TEST_F(SpecialCargoSticky, APieceOnAnotherPieceStaysJoinedToIt) {
    StaticBox("Ship", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 4.0f));
    engine::Rigidbody* below = FloatingBody("Below", "Cargo", Vec3(0.0f, 0.5f, 0.0f), 2.0f);
    // The lower piece must rest on the ship under its own weight, then take the landing as a free
    // body rather than as fixed ground.
    below->SetUseGravity(true);
    StickyCargo* sticky = Sticky(Vec3(0.0f, 2.5f, 0.0f));
    LandOn(*sticky);
    EXPECT_EQ(sticky->transform().parent(), &below->transform());
    EXPECT_EQ(sticky->GetComponent<engine::FixedJoint>()->connectedBody(), below);
    Frames(10);
    const Vec3 offset = sticky->transform().position() - below->transform().position();
    // Only the lower body is given a velocity, so an unchanged offset means that the two move as
    // one.
    below->SetVelocity(Vec3(0.0f, 6.0f, 0.0f));
    Frames(10);
    const Vec3 offsetAfter = sticky->transform().position() - below->transform().position();
    EXPECT_NEAR(glm::distance(offsetAfter, offset), 0.0f, 0.05f);
}

TEST_F(SpecialCargoSticky, APieceOnStaticGroundIsHeldInTheSceneAndLaterContactsChangeNothing) {
    engine::GameObject* ground = StaticBox("Quay", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 4.0f));
    StickyCargo* sticky = Sticky(Vec3(0.0f, 2.0f, 0.0f));
    LandOn(*sticky);
    EXPECT_EQ(sticky->transform().parent(), &ground->transform);
    // The ground offers no body to connect to, so the joint holds the piece to the world; the
    // parent is still the ground's transform.
    EXPECT_EQ(sticky->GetComponent<engine::FixedJoint>()->connectedBody(), nullptr);
    Frames(5);
    const Vec3 rest = sticky->transform().position();
    // Starts level with the resting piece and 4 units to its left, so at 8 units a second it
    // arrives after at most half a second. A second weld would show as another joint or a new
    // parent.
    engine::Rigidbody* hitter = FloatingBody("Hitter", "Cargo", Vec3(-4.0f, rest.y, 0.0f), 1.0f);
    hitter->SetVelocity(Vec3(8.0f, 0.0f, 0.0f));
    Frames(30);
    EXPECT_EQ(sticky->gameObject()->GetComponents<engine::FixedJoint>().size(), 1u);
    EXPECT_EQ(sticky->transform().parent(), &ground->transform);
    EXPECT_NEAR(glm::distance(sticky->transform().position(), rest), 0.0f, 0.05f);
}

TEST_F(SpecialCargoSticky, ALandingPieceScoresShowsDustAndProbesForNiceStacksThenWelds) {
    game::LevelManager* level = Level();
    // Must exist before the piece's first frame, in which the piece picks up its indicator; the
    // later check that the indicator is gone depends on it.
    engine::GameObject::Create("Indicator")->AddComponent<engine::LineRenderer>();
    StaticBox("Ship", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 4.0f));
    engine::Rigidbody* below = FloatingBody("Below", "Cargo", Vec3(0.0f, 0.5f, 0.0f), 2.0f);
    below->SetUseGravity(true);
    StickyCargo* sticky = Sticky(Vec3(0.0f, 2.5f, 0.0f));
    // Both components sit on one object and react to the same landing, so neither may keep the
    // other from doing its part.
    auto* cargo = sticky->gameObject()->AddComponent<game::CargoBehavior>();
    game::CargoBehaviorParameters parameters;
    parameters.particleType = "SlimePuff";
    parameters.value = 20;
    parameters.first = true;
    parameters.fallParameter = -1.0f;
    parameters.stackingReward = 10;
    cargo->SetCargoBehaviorParameters(parameters);
    Frames(1);
    ASSERT_TRUE(cargo->hasIndicator());
    cargo->DropCargo();
    // A hanging piece is moved by its own behaviour, so it is put back straight above the lower
    // one; off the middle, the nice stack would not be certain.
    sticky->transform().SetPosition(Vec3(0.0f, 2.5f, 0.0f));
    LandOn(*sticky);
    EXPECT_FALSE(cargo->firstTime);
    EXPECT_FALSE(cargo->hasIndicator());
    EXPECT_NE(engine::GameObject::Find("SlimePuff"), nullptr);
    // Its value, and one nice stack on the aligned piece below it.
    EXPECT_FLOAT_EQ(level->score, 20.0f + 10.0f);
    EXPECT_EQ(sticky->transform().parent(), &below->transform());
    EXPECT_EQ(sticky->GetComponent<engine::FixedJoint>()->connectedBody(), below);
}

TEST_F(SpecialCargoSticky, AWeldedLastPieceStillComesToRest) {
    game::LevelManager* level = Level();
    StaticBox("Ship", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 4.0f));
    engine::Rigidbody* below = FloatingBody("Below", "Cargo", Vec3(0.0f, 0.5f, 0.0f), 2.0f);
    below->SetUseGravity(true);
    StickyCargo* sticky = Sticky(Vec3(0.0f, 2.5f, 0.0f));
    game::CargoBehavior* cargo = Behave(*sticky->gameObject());
    cargo->isLastCargo = true;
    Frames(1);
    cargo->DropCargo();
    sticky->transform().SetPosition(Vec3(0.0f, 2.5f, 0.0f));
    // The level has to hold the piece for the check at the end to mean anything: the reference is
    // emptied once the piece counts as at rest, which a weld must not prevent.
    level->actualCargo = engine::MakeRef(cargo);
    LandOn(*sticky);
    Seconds(1.5);
    EXPECT_FALSE(level->actualCargo);
}

}  // namespace
}  // namespace game_test
