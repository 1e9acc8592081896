/*
 * Checks the reward and the blink when a crate lands on something tagged as cargo that is not an
 * ordinary piece: a mini piece, or a child collider of another crate. The landing is staged: the
 * crate is created high up, set into place and told to run its stacking check, and the colours are
 * read while the blink is white. The level's score shows how often the reward was counted.
 */
#include <gtest/gtest.h>

#include "SpecialCargoFixture.h"
#include "engine/scene/MeshRenderer.h"
#include "game/cargo/NestedCargoBehavior.h"

namespace game_test {
namespace {

using engine::Vec3;

const engine::Color kWhite = engine::Color::Rgb(1.0f, 1.0f, 1.0f);

class SpecialCargoNiceStack : public SpecialCargoFixture {
protected:
    void SetUp() override {
        SpecialCargoFixture::SetUp();
        engine::GameObject::Create("NiceTemplate")->tag = "NiceStackingText";
    }
    static engine::Color ColorOf(const engine::GameObject& object) {
        return object.GetComponent<engine::MeshRenderer>()->material().color;
    }
    /// A landed crate probing for nice stacks at (0, 1, 0); returns it.
    static game::CargoBehavior* Probe() {
        return Behave(*FromPrefab("Cargos/CrateSmall", Vec3(0.0f, 10.0f, 0.0f)));
    }
    // The two frames let the new crate start up before it is moved. The check follows the move
    // with no frame between, so it runs at exactly y = 1, and the 0.12 seconds bring the blink to
    // its white phase.
    void Land(game::CargoBehavior& piece) {
        Frames(2);
        piece.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
        piece.NiceStackingCheck();
        Seconds(0.12);
    }
};

TEST_F(SpecialCargoNiceStack, AMiniPieceBelowCountsTheRewardAndOnlyTheLandedPieceBlinks) {
    game::LevelManager* level = Level();
    engine::GameObject* mini = FromPrefab("Cargos/ContainerMiniNested", Vec3(0.0f, 0.3f, 0.0f));
    mini->AddComponent<game::NestedCargoBehavior>();
    // Read before the landing, so that a blink of the mini would show as a difference afterwards.
    const engine::Color miniColor = ColorOf(*mini);
    game::CargoBehavior* piece = Probe();
    Land(*piece);
    EXPECT_FLOAT_EQ(level->score, 10.0f);
    EXPECT_EQ(ColorOf(*piece->gameObject()), kWhite);
    EXPECT_EQ(ColorOf(*mini), miniColor);
}

TEST_F(SpecialCargoNiceStack, ATaggedChildColliderOfAPieceBlinksOnlyTheLandedPiece) {
    game::LevelManager* level = Level();
    game::CargoBehavior* below = Behave(*FromPrefab("Cargos/CrateSmall", Vec3(0.0f, -1.0f, 0.0f)));
    below->canMove = false;
    engine::GameObject* lid = engine::GameObject::Create("Lid", &below->transform());
    lid->tag = "Cargo";
    // The crate is at y = -1, so the lid's middle is at y = 0, between that crate and the landing
    // one. A probe downwards meets the lid first, which has the tag but no CargoBehavior of its
    // own.
    lid->transform.localPosition = Vec3(0.0f, 1.0f, 0.0f);
    lid->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1.0f, 0.2f, 1.0f));
    lid->AddComponent<engine::MeshRenderer>();
    const engine::Color belowColor = ColorOf(*below->gameObject());
    game::CargoBehavior* piece = Probe();
    Land(*piece);
    // One reward of 10: counting the lid and its crate separately would give 20.
    EXPECT_FLOAT_EQ(level->score, 10.0f);
    EXPECT_EQ(ColorOf(*piece->gameObject()), kWhite);
    EXPECT_EQ(ColorOf(*below->gameObject()), belowColor);
}

}  // namespace
}  // namespace game_test
