#include <gtest/gtest.h>

#include "CargoFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/DropSpotBehavior.h"

namespace game_test {
namespace {

using engine::Vec3;

/// A drop spot over x = 31 (where a still piece hangs), its floating-text template and canvas.
class DropSpotTest : public CargoFixture {
protected:
    void SetUp() override {
        CargoFixture::SetUp();
        engine::GameObject* canvas = engine::GameObject::Create("WorldCanvas");
        canvas->tag = "WorldSpaceUI";
        canvas->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
        engine::GameObject* text = engine::GameObject::Create("DropText", &canvas->transform);
        text->tag = "DropSpotText";
        for (const char* line : {"Title", "Score"}) engine::GameObject::Create(line, &text->transform)->AddComponent<engine::Text>();
        engine::GameObject* spot = StaticBox("Untagged", Vec3(31.0f, 5.0f, 0.0f), Vec3(3.0f, 1.0f, 3.0f), true);
        drop = spot->AddComponent<game::DropSpotBehavior>();
        drop->dropText = "GOOD DROP";
        drop->scoreAmount = 5;
    }
    /// A still piece hanging over the spot at y = 15, `offset` along x from its middle.
    game::CargoBehavior* Piece(float offset = 0.0f) {
        engine::GameObject* object = FromPrefab("Cargos/CrateSmall", Vec3(0.0f, 15.0f, 0.0f));
        auto* piece = object->AddComponent<game::CargoBehavior>();
        piece->startPosition.x += offset;
        game::CargoBehaviorParameters parameters;
        parameters.fallParameter = -1.0f;
        piece->SetCargoBehaviorParameters(parameters);
        return piece;
    }
    /// Floating texts made so far (the template is the one more).
    static int Texts() { return static_cast<int>(engine::GameObject::FindGameObjectsWithTag("DropSpotText").size()) - 1; }

    game::DropSpotBehavior* drop = nullptr;
};

TEST_F(DropSpotTest, AFallingPieceThatPassesThroughShowsItsText) {
    game::CargoBehavior* piece = Piece();
    Frames(1);
    piece->DropCargo();
    Seconds(2.0);
    EXPECT_LT(piece->transform().position().y, 4.0f);
    ASSERT_EQ(Texts(), 1);
    EXPECT_EQ(drop->textMesh.at(0)->text, "GOOD DROP");
    EXPECT_EQ(drop->textMesh.at(1)->text, "+5<sprite=0>");
}

TEST_F(DropSpotTest, TwoPiecesFallingInTogetherMakeTwoTexts) {
    game::CargoBehavior* pieces[] = {Piece(-0.8f), Piece(0.8f)};
    Frames(1);
    for (game::CargoBehavior* piece : pieces) piece->DropCargo();
    Seconds(2.0);
    EXPECT_EQ(Texts(), 2);
}

// A piece that has landed, such as one the departing ship carries through the spot, is not a drop.
TEST_F(DropSpotTest, ALandedPiecePassingThroughShowsNothing) {
    game::CargoBehavior* piece = Piece();
    Frames(1);
    piece->DropCargo();
    engine::Collision landing;
    piece->OnCollisionEnter(landing);
    ASSERT_FALSE(piece->firstTime);
    Seconds(2.0);
    EXPECT_LT(piece->transform().position().y, 4.0f);
    EXPECT_EQ(Texts(), 0);
}

TEST_F(DropSpotTest, AHangingPieceShowsNothing) {
    game::CargoBehavior* piece = Piece();
    Frames(1);
    // Kinematic and without collisions, carried down through the spot by hand.
    for (float y = 15.0f; y > 0.0f; y -= 0.5f) {
        piece->startPosition.y = y;
        Frames(1);
    }
    EXPECT_EQ(Texts(), 0);
}

}  // namespace
}  // namespace game_test
