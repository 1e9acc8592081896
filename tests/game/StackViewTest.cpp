// Where the bot puts a piece that blasts the load around it, from what it sees of a ship: a hull from
// x = -5.05 to 5.05 (off the view's samples, every 0.2) with its deck at y = 0.9, a cabin over x from
// -4.9 to -3.5, and two-unit containers aboard.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "CargoFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/StackView.h"

namespace game_test {
namespace {

using engine::Vec3;

constexpr float kDeck = 0.9f;
constexpr float kReach = 3.0f;
constexpr float kHalfWidth = 1.0f;
constexpr float kHalfHeight = 0.5f;

class StackViewTest : public CargoFixture {
protected:
    void SetUp() override {
        CargoFixture::SetUp();
        engine::GameObject* hull = engine::GameObject::Create("Ship");
        _ship = Body(*hull, Vec3(10.1f, 1.8f, 4.0f));
        engine::GameObject* cabin = engine::GameObject::Create("Cabin", &hull->transform);
        cabin->transform.localPosition = Vec3(-4.2f, 1.6f, 0.0f);
        cabin->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1.4f));
    }
    /// A two-unit container resting on the deck with its middle at `x`.
    engine::GameObject* Piece(float x) {
        engine::GameObject* piece = engine::GameObject::Create("Container");
        piece->transform.SetPosition(Vec3(x, kDeck + kHalfHeight, 0.0f));
        Body(*piece, Vec3(2.0f * kHalfWidth, 2.0f * kHalfHeight, 1.2f));
        return piece;
    }
    game::StackView Look() {
        game::StackView view;
        LookAgain(view);
        return view;
    }
    void LookAgain(game::StackView& view) {
        Frames(1);
        view.Look(0.0f, _ship, kDeck, 0.0f, [](const engine::Rigidbody&) { return false; });
    }

private:
    static engine::Rigidbody* Body(engine::GameObject& object, Vec3 size) {
        auto* body = object.AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        object.AddComponent<engine::BoxCollider>()->SetSize(size);
        return body;
    }
    engine::Rigidbody* _ship = nullptr;
};

struct BlastCase {
    const char* name;
    std::vector<float> load;  // middles of the pieces aboard
    float enough;             // the margin that is enough
    float expected;           // the explosive's middle
};

class StackViewBlast : public StackViewTest, public testing::WithParamInterface<BlastCase> {};

TEST_P(StackViewBlast, PutsTheExplosiveOnBareDeckClearOfTheLoadsReachAndTheDecksEnds) {
    const BlastCase& c = GetParam();
    for (const float x : c.load) Piece(x);
    float x = 0.0f, height = 0.0f;
    ASSERT_TRUE(Look().BlastSafeLanding(kHalfWidth, kHalfHeight, kReach, c.enough, x, height));
    EXPECT_NEAR(x, c.expected, 0.21f);
    EXPECT_NEAR(height, kDeck, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StackViewBlast,
    testing::Values(
        // From the load at -2 the reach ends at 1; a middle up to half a half-width beyond 4 stays
        // aboard: the two margins are equal at 2.75.
        BlastCase{"EvenMargins", {-2.0f}, 3.0f, 2.75f},
        // A margin of 1 either way is had from x = 2 to 3.5: the farthest from the load is taken.
        BlastCase{"EnoughMarginFarFromTheLoad", {-2.0f}, 1.0f, 3.5f},
        // Load on the right: towards the cabin, as far from it as from the load's reach.
        BlastCase{"TowardsTheCabin", {3.0f}, 3.0f, -1.5f},
        // Load on either side: as far from each as can be.
        BlastCase{"BetweenTwoLoads", {-2.5f, 4.0f}, 3.0f, 0.75f}),
    [](const testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.name); });

TEST_F(StackViewTest, WithNoBareDeckTheExplosiveHasNoPlace) {
    for (const float x : {-2.4f, -0.4f, 1.6f, 3.6f}) Piece(x);
    float x = 0.0f, height = 0.0f;
    EXPECT_FALSE(Look().BlastSafeLanding(kHalfWidth, kHalfHeight, kReach, 3.0f, x, height));
}

TEST_F(StackViewTest, TheRoomForAComingExplosiveIsTheBareDeckFarthestFromTheLoad) {
    float x = 0.0f;
    // Bare deck runs from the cabin at -3.5 to the end at 5.05; 1.5 beyond a piece either way.
    ASSERT_TRUE(Look().BlastRoom(kHalfWidth, 1.5f, x));
    EXPECT_NEAR(x, 2.5f, 0.21f);
    // With load there, on the far side of it, a unit from the cabin.
    Piece(2.5f);
    ASSERT_TRUE(Look().BlastRoom(kHalfWidth, 1.0f, x));
    EXPECT_NEAR(x, -1.5f, 0.21f);
}

// The bot asks for a landing every frame it aims, of the view it looked at last.
TEST_F(StackViewTest, ALandingIsWhatAFreshLookWouldGiveForThePieceAsked) {
    const auto landing = [](const game::StackView& view, float halfWidth, float edgeMargin) {
        game::StackView::LandingWeights weights;
        weights.edgeMargin = edgeMargin;
        float x = 0.0f, height = 0.0f;
        const bool found = view.BestLanding(halfWidth, kHalfHeight, 1.5f, x, height, weights);
        return std::tuple(found, x, height);
    };
    engine::GameObject* onTheBalancePoint = Piece(1.5f);
    game::StackView view = Look();
    const auto narrow = landing(view, 0.5f, 0.2f);
    EXPECT_EQ(landing(view, 1.5f, 1.0f), landing(Look(), 1.5f, 1.0f)) << "a wider piece, asked after a narrow one";
    EXPECT_EQ(landing(view, 0.5f, 0.2f), narrow) << "and the narrow one again";

    engine::Object::Destroy(onTheBalancePoint);
    LookAgain(view);
    EXPECT_EQ(landing(view, 0.5f, 0.2f), landing(Look(), 0.5f, 0.2f)) << "the load seen by the last look";
    EXPECT_NE(landing(view, 0.5f, 0.2f), narrow) << "the piece taken away frees its place: the case shows nothing";
}

}  // namespace
}  // namespace game_test
