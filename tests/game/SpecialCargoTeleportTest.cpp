/*
 * Checks the piece that jumps to one unit above its indicator's point when it is released. While
 * it hangs, its CargoBehavior records in hit where the indicator meets the deck; the level's
 * onCargoDropped event then makes TeleportatingCargo move the piece there. A few frames must
 * therefore pass before a release, so that the point is recorded and the listener is in place.
 */
#include <gtest/gtest.h>

#include "SpecialCargoFixture.h"
#include "engine/scene/LineRenderer.h"
#include "game/cargo/TeleportatingCargo.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::TeleportatingCargo;

class SpecialCargoTeleport : public SpecialCargoFixture {
protected:
    /// A hanging teleporting piece (swing speed 0: at x = 31).
    static game::CargoBehavior* Teleporter() {
        // The scene's indicator line, without which a piece draws and records no indicator hit.
        engine::GameObject::Create("Indicator")->AddComponent<engine::LineRenderer>();
        engine::GameObject* piece = FromPrefab("Cargos/ContainerTeleport", Vec3(0.0f, 10.0f, 0.0f));
        piece->AddComponent<TeleportatingCargo>();
        return Behave(*piece);
    }
    /// The release as the controller makes it: the piece's own drop, then the level's event.
    static void Release(game::LevelManager& level, game::CargoBehavior& piece) {
        // The drop comes first, so the jump acts on a piece that has already been let go and has
        // its falling speed.
        piece.DropCargo();
        level.onCargoDropped.Invoke();
    }
};

struct DeckCase {
    float deckTop;
};

class SpecialCargoTeleportDecks : public SpecialCargoTeleport, public testing::WithParamInterface<DeckCase> {};

TEST_P(SpecialCargoTeleportDecks, AtReleaseThePieceJumpsToOneUnitAboveTheIndicatorsPoint) {
    game::LevelManager* level = Level();
    // The box is one unit high, so a middle half a unit lower puts its top at deckTop; x = 31 is
    // right under the hanging piece.
    StaticBox("Ship", Vec3(31.0f, GetParam().deckTop - 0.5f, 0.0f), Vec3(10.0f, 1.0f, 4.0f));
    game::CargoBehavior* piece = Teleporter();
    Frames(3);
    ASSERT_NEAR(piece->hit.point.y, GetParam().deckTop, 1e-4f);
    const engine::Quat turn = piece->transform().rotation();
    Release(*level, *piece);
    // Read with no frame in between, so this is the jump itself, without any fall. A deck at 4.25
    // gives 5.25, and one at -2 gives -1.
    const Vec3 at = piece->transform().position();
    EXPECT_FLOAT_EQ(at.x, 31.0f);
    EXPECT_NEAR(at.y, GetParam().deckTop + 1.0f, 1e-4f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(piece->transform().rotation(), turn);
    auto* body = piece->GetComponent<engine::Rigidbody>();
    // The drop gives a downward speed equal in number to the mass, and the jump has to leave it as
    // it is.
    EXPECT_FLOAT_EQ(body->velocity().y, -body->mass());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialCargoTeleportDecks,
                         testing::Values(DeckCase{0.5f}, DeckCase{1.5f}, DeckCase{4.25f}, DeckCase{-2.0f}));

TEST_F(SpecialCargoTeleport, EveryLaterReleaseMovesThePieceBackAboveItsLastPoint) {
    game::LevelManager* level = Level();
    StaticBox("Ship", Vec3(31.0f, 0.0f, 0.0f), Vec3(10.0f, 1.0f, 4.0f));
    game::CargoBehavior* piece = Teleporter();
    Frames(3);
    Release(*level, *piece);
    piece->transform().SetPosition(Vec3(29.0f, 7.0f, 3.0f));
    // The event alone, without a new drop: the recorded point still counts. The deck's top is at
    // 0.5, so y becomes 1.5 and z returns to 0, while x stays where the piece was put.
    level->onCargoDropped.Invoke();
    EXPECT_FLOAT_EQ(piece->transform().position().x, 29.0f);
    EXPECT_NEAR(piece->transform().position().y, 1.5f, 1e-4f);
    EXPECT_EQ(piece->transform().position().z, 0.0f);
}

TEST_F(SpecialCargoTeleport, ARemovedPieceNoLongerListens) {
    game::LevelManager* level = Level();
    game::CargoBehavior* piece = Teleporter();
    Frames(2);
    EXPECT_EQ(level->onCargoDropped.listenerCount(), 1);
    engine::Object::Destroy(piece->gameObject());
    Frames(1);
    // Invoked before the count is read: the event must cope with the destroyed piece, and
    // afterwards hold no listener for it.
    level->onCargoDropped.Invoke();
    EXPECT_EQ(level->onCargoDropped.listenerCount(), 0);
}

}  // namespace
}  // namespace game_test
