/*
 * Checks that a piece with NestedCargo breaks into three small pieces, and how those small pieces
 * behave afterwards. The tests build the large piece from its prefab, burst it by a direct call,
 * by reported contacts or by a real landing, and then collect the small ones from the scene.
 * Destruction takes effect at the end of a frame, so a test that expects an object to be gone
 * steps a frame first.
 */
#include <gtest/gtest.h>

#include "SpecialCargoFixture.h"
#include "engine/physics/Collision.h"
#include "engine/scene/MeshRenderer.h"
#include "game/cargo/NestedCargo.h"
#include "game/cargo/NestedCargoBehavior.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::NestedCargo;
using game::NestedCargoBehavior;

constexpr const char* kMini = "ContainerMiniNested";

class SpecialCargoNested : public SpecialCargoFixture {
protected:
    NestedCargo* Nested(Vec3 position) {
        return FromPrefab("Cargos/ContainerNested", position)->AddComponent<NestedCargo>();
    }
    // Searches the scene anew on each call, so a list taken earlier does not follow later
    // removals. The name check keeps other objects tagged "Cargo" out of the count.
    static std::vector<engine::GameObject*> Minis() {
        std::vector<engine::GameObject*> minis;
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Cargo"))
            if (object->name == kMini) minis.push_back(object);
        return minis;
    }
};

TEST_F(SpecialCargoNested, ThreeDynamicMinisAppearWithinThreeUnitsRightAndAboveThenThePieceGoes) {
    for (const Vec3 at : {Vec3(18.0f, 2.0f, 0.0f), Vec3(10.0f, 5.0f, 1.0f), Vec3(25.0f, 0.5f, -1.0f)}) {
        NestedCargo* nested = Nested(at);
        // Taken before the burst, because the piece itself may not be touched once the frame has
        // ended; this record can still be read then.
        auto life = nested->gameObject()->Life();
        nested->Burst();
        const auto minis = Minis();
        ASSERT_EQ(minis.size(), 3u);
        for (engine::GameObject* mini : minis) {
            const Vec3 p = mini->transform.position();
            EXPECT_GE(p.x, at.x);
            EXPECT_LE(p.x, at.x + 3.0f);
            EXPECT_GE(p.y, at.y);
            EXPECT_LE(p.y, at.y + 3.0f);
            EXPECT_EQ(p.z, at.z);
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared: 1 means no turn.
            EXPECT_NEAR(glm::abs(glm::dot(mini->transform.rotation(), engine::IdentityQuat())), 1.0f, 1e-6f);
            EXPECT_FALSE(mini->GetComponent<engine::Rigidbody>()->isKinematic());
            EXPECT_NE(mini->GetComponent<NestedCargoBehavior>(), nullptr);
            EXPECT_EQ(mini->GetComponent<game::CargoBehavior>(), nullptr);
        }
        EXPECT_TRUE(life->alive);  // until the end of the frame
        Frames(1);
        EXPECT_FALSE(life->alive);
        // Clears the scene for the next position; with these three left over, the next count would
        // be 6.
        for (engine::GameObject* mini : minis) engine::Object::Destroy(mini);
        Frames(1);
    }
}

TEST_F(SpecialCargoNested, SeveralContactsInOneStepBurstThePieceOnce) {
    NestedCargo* nested = Nested(Vec3(0.0f, 2.0f, 0.0f));
    engine::Collision contact;
    // No frame passes between the calls, so the piece still exists for each of them. A burst per
    // contact would leave 9 minis.
    for (int i = 0; i < 3; ++i) nested->OnCollisionEnter(contact);
    EXPECT_EQ(Minis().size(), 3u);
}

TEST_F(SpecialCargoNested, ALandingAcrossTwoSupportsMakesThreeMinis) {
    // The boxes cover x from -1.1 to -0.1 and from 0.1 to 1.1, so a piece falling at x = 0 comes
    // down over the gap and meets both.
    StaticBox("Cargo", Vec3(-0.6f, 0.0f, 0.0f), Vec3(1.0f));
    StaticBox("Cargo", Vec3(0.6f, 0.0f, 0.0f), Vec3(1.0f));
    NestedCargo* nested = Nested(Vec3(0.0f, 1.5f, 0.0f));
    auto life = nested->gameObject()->Life();
    nested->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    for (int frame = 0; frame < 100 && life->alive; ++frame) Frames(1);
    ASSERT_FALSE(life->alive);
    EXPECT_EQ(Minis().size(), 3u);
}

TEST_F(SpecialCargoNested, MinisLeaveWithTheLevel) {
    game::LevelManager* level = Level();
    Nested(Vec3(0.0f, 2.0f, 0.0f))->Burst();
    Frames(1);
    ASSERT_EQ(Minis().size(), 3u);
    // The minis answer the level's event themselves; the frame after it lets their destruction
    // take effect.
    level->canDestroyCargo.Invoke();
    Frames(1);
    EXPECT_TRUE(Minis().empty());
}

TEST_F(SpecialCargoNested, AMiniBelowTheSceneRemovesItself) {
    Nested(Vec3(0.0f, 2.0f, 0.0f))->Burst();
    Frames(1);
    const auto minis = Minis();
    ASSERT_EQ(minis.size(), 3u);
    // The two heights lie on either side of the limit: the mini at -30.5 goes, the one at -29.5
    // stays, and with the untouched third that leaves 2.
    minis[0]->transform.SetPosition(Vec3(0.0f, -30.5f, 0.0f));
    minis[1]->transform.SetPosition(Vec3(0.0f, -29.5f, 0.0f));
    Frames(1);
    EXPECT_EQ(Minis().size(), 2u);
}

TEST_F(SpecialCargoNested, AMiniOverTheFinishLineFlashesAndReturnsToItsColour) {
    Nested(Vec3(0.0f, 2.0f, 0.0f))->Burst();
    Frames(1);
    engine::GameObject* mini = Minis().front();
    auto* renderer = mini->GetComponent<engine::MeshRenderer>();
    const engine::Color original = renderer->sharedMaterial()->color;
    // The line stands at x = 100, far from the mini, so the flash comes from the direct call below
    // and not from the physics.
    auto* line = StaticBox("FinishLine", Vec3(100.0f, 0.0f, 0.0f), Vec3(1.0f), true)->GetComponent<engine::BoxCollider>();
    mini->GetComponent<NestedCargoBehavior>()->OnTriggerEnter(*line);
    Seconds(0.12);
    EXPECT_EQ(renderer->material().color, engine::Color::Rgb(1.0f, 1.0f, 1.0f));
    Seconds(0.4);
    EXPECT_EQ(renderer->material().color, original);
}

}  // namespace
}  // namespace game_test
