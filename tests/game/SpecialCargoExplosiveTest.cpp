/*
 * Sets off explosive pieces among other bodies and measures the velocities the blast leaves. Most
 * tests call the collision handler by hand through SpeedAfterBlast and then run one step, which
 * turns the added force into speed; they use the construction values, so the results follow from
 * the formula. The last two tests drop a piece and let the physics report the contact, and one of
 * them keeps the values its model carries. Bodies have to be in place before the blast, since it
 * pushes what is there at that moment and goes off once.
 */
#include <gtest/gtest.h>

#include "SpecialCargoFixture.h"
#include "game/cargo/CargoKinds.h"
#include "engine/physics/Collision.h"
#include "game/cargo/ExplosiveCargo.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::ExplosiveCargo;

class SpecialCargoExplosive : public SpecialCargoFixture {
protected:
    /// An explosive piece at the origin, loose and weightless, whose object has the given name.
    ExplosiveCargo* Explosive(const std::string& objectName = "ContainerExplosive") {
        // The model stays the same whatever name is passed; only the object's name changes, and
        // that name decides whether the blast spares it.
        engine::Rigidbody* body = LoosePiece("ContainerExplosive", Vec3(0.0f));
        body->gameObject()->name = objectName;
        return KindAtConstruction<ExplosiveCargo>(*body->gameObject());
    }
    /// Speed one step after the explosion.
    float SpeedAfterBlast(ExplosiveCargo& explosive, const engine::Rigidbody& body) {
        engine::Collision contact;
        // The handler is called between frames, so the force it adds is applied by the single step
        // that follows.
        explosive.OnCollisionEnter(contact);
        Frames(1);
        return glm::length(body.velocity());
    }
};

struct NameCase {
    const char* name;
    bool spared;
};

class SpecialCargoExplosiveNames : public SpecialCargoExplosive, public testing::WithParamInterface<NameCase> {};

TEST_P(SpecialCargoExplosiveNames, OnlyTheExactNameIsSpared) {
    Frames(1);
    ExplosiveCargo* explosive = Explosive();
    // At distance 4 the body is well inside the radius of 10, so a speed of zero can only come
    // from its name. It is untagged, which shows that the blast, unlike the magnets, does not ask
    // for the cargo tag.
    engine::Rigidbody* other = FloatingBody(GetParam().name, "Untagged", Vec3(4.0f, 0.0f, 0.0f));
    Frames(1);
    const float speed = SpeedAfterBlast(*explosive, *other);
    if (GetParam().spared)
        EXPECT_EQ(speed, 0.0f);
    else
        EXPECT_GT(speed, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoExplosiveNames,
                         testing::Values(NameCase{"ContainerExplosive", true}, NameCase{"ContainerExplosive2", false},
                                         NameCase{"containerexplosive", false}, NameCase{"ContainerExplosiv", false},
                                         NameCase{" ContainerExplosive", false}, NameCase{"Ship", false}));

TEST_F(SpecialCargoExplosive, ThePieceSparesItselfOnlyUnderItsModelName) {
    for (const auto& [name, spared] : {std::pair{"ContainerExplosive", true}, std::pair{"Renamed", false}}) {
        ExplosiveCargo* explosive = Explosive(name);
        Frames(1);
        const float speed = SpeedAfterBlast(*explosive, *explosive->GetComponent<engine::Rigidbody>());
        EXPECT_EQ(speed == 0.0f, spared) << name;
        // Both rounds put their piece at the origin, so the first one is destroyed and a frame run
        // before the next is made.
        engine::Object::Destroy(explosive->gameObject());
        Frames(1);
    }
}

TEST_F(SpecialCargoExplosive, StrengthIsDividedByMassSoLighterBodiesFlyFurther) {
    ExplosiveCargo* explosive = Explosive();
    engine::Rigidbody* light = FloatingBody("Light", "Cargo", Vec3(4.0f, 0.0f, 0.0f), 1.0f);
    engine::Rigidbody* heavy = FloatingBody("Heavy", "Cargo", Vec3(-4.0f, 0.0f, 0.0f), 4.0f);
    Frames(1);
    const float lightSpeed = SpeedAfterBlast(*explosive, *light);
    // Read directly, because the same blast and the same step have already moved this body. Its
    // force is 12000 × 2 / 4 × 0.6 = 3600 N, which gives 4 kg a speed of 18 in one step, against
    // 288 for the light one.
    const float heavySpeed = glm::length(heavy->velocity());
    // power × 2 / m as a force, itself divided by m: a quarter of the mass flies 16 times as fast.
    EXPECT_NEAR(lightSpeed / heavySpeed, 16.0f, 0.01f);
    // 12000 × 2 / 1 × (1 − 4 / 10) newtons on 1 kg for one 0.02 s step.
    EXPECT_NEAR(lightSpeed, 12000.0f * 2.0f * 0.6f * kStep, 1.0f);
}

TEST_F(SpecialCargoExplosive, BodiesAreThrownUpwardsAndNothingBeyondTheRadiusMoves) {
    ExplosiveCargo* explosive = Explosive();
    engine::Rigidbody* near = FloatingBody("Near", "Cargo", Vec3(3.0f, 0.0f, 0.0f));
    // The unit box reaches from 11.5 to 12.5, so not even its near face lies within the radius of
    // 10.
    engine::Rigidbody* far = FloatingBody("Far", "Cargo", Vec3(12.0f, 0.0f, 0.0f));
    Frames(1);
    SpeedAfterBlast(*explosive, *near);
    EXPECT_GT(near->velocity().y, near->velocity().x);
    EXPECT_GT(near->velocity().x, 0.0f);
    EXPECT_EQ(glm::length(far->velocity()), 0.0f);
}

TEST_F(SpecialCargoExplosive, ItExplodesAtItsFirstContactOnly) {
    ExplosiveCargo* explosive = Explosive();
    engine::Rigidbody* other = FloatingBody("Other", "Cargo", Vec3(4.0f, 0.0f, 0.0f));
    Frames(1);
    const float first = SpeedAfterBlast(*explosive, *other);
    // Without gravity or drag the body keeps its speed through the extra step, so a second push
    // would show up as a difference.
    const float second = SpeedAfterBlast(*explosive, *other);
    EXPECT_TRUE(explosive->exploded());
    EXPECT_NEAR(second, first, 1e-3f);
}

TEST_F(SpecialCargoExplosive, TheShippedBlastThrowsTheNearEndOfTheDeckAndSparesTheFarEnd) {
    // A deck as long as a freighter's, crates resting at both ends and the explosive dropped onto
    // one end, as the cargo type attaches it to its model.
    StaticBox("Ship", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 4.0f));
    engine::Rigidbody* near = FromPrefab("Cargos/CrateSmall", Vec3(2.2f, 0.5f, 0.0f))->GetComponent<engine::Rigidbody>();
    engine::Rigidbody* far = FromPrefab("Cargos/CrateSmall", Vec3(-3.5f, 0.5f, 0.0f))->GetComponent<engine::Rigidbody>();
    for (engine::Rigidbody* crate : {near, far}) crate->SetIsKinematic(false);
    // Half a second lets the crates settle, so that the distance measured later does not include
    // their first drop onto the deck.
    Frames(25);
    const Vec3 farAtRest = far->position();
    engine::GameObject* piece = FromPrefab("Cargos/ContainerExplosive", Vec3(3.8f, 3.0f, 0.0f));
    // Attaching before the body is released means the kind is in place when the piece lands. The
    // model's own radius and power are kept here.
    auto* explosive = static_cast<ExplosiveCargo*>(game::CargoKinds::Global().Attach("ExplosiveCargo", *piece));
    piece->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    for (int frame = 0; frame < 100 && !explosive->exploded(); ++frame) Frames(1);
    // Without this check the far crate would pass simply because nothing had gone off within the 2
    // s allowed.
    ASSERT_TRUE(explosive->exploded());
    Frames(25);
    EXPECT_GT(glm::distance(near->position(), Vec3(2.2f, 0.5f, 0.0f)), 5.0f) << "thrown";
    EXPECT_LT(glm::distance(far->position(), farAtRest), 0.2f) << "out of reach";
}

TEST_F(SpecialCargoExplosive, ALandingOnTheFloorThrowsTheNeighbours) {
    StaticBox("Ship", Vec3(0.0f, -1.0f, 0.0f), Vec3(20.0f, 1.0f, 4.0f));
    engine::Rigidbody* piece = FromPrefab("Cargos/ContainerExplosive", Vec3(0.0f, 1.0f, 0.0f))->GetComponent<engine::Rigidbody>();
    auto* explosive = KindAtConstruction<ExplosiveCargo>(*piece->gameObject());
    // Weightless and with its underside at y = 0, half a unit above the floor's top, so the blast
    // is what sets it moving.
    engine::Rigidbody* neighbour = FloatingBody("Neighbour", "Cargo", Vec3(5.0f, 0.5f, 0.0f));
    Frames(1);
    piece->SetIsKinematic(false);
    for (int frame = 0; frame < 100 && !explosive->exploded(); ++frame) Frames(1);
    ASSERT_TRUE(explosive->exploded());
    // The contact is reported during a step, so the force it adds needs one more step to become
    // speed.
    Frames(1);
    EXPECT_GT(neighbour->velocity().y, 10.0f);
}

}  // namespace
}  // namespace game_test
