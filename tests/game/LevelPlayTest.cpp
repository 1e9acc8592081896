#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/LineRenderer.h"
#include "game/app/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/CargoBehavior.h"
#include "game/cargo/ExplosiveCargo.h"
#include "game/definitions/Definitions.h"
#include "game/level/CameraMovementBehavior.h"
#include "game/level/FinishLineBehavior.h"
#include "game/level/Floater.h"
#include "game/level/LevelManager.h"
#include "game/level/ShipBehavior.h"
#include "game/models/Models.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "tests/harness/GameHarness.h"

namespace {

/// The booted game with consent given and the start screen gone, ready to set a level up.
class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::GameHarness::Config config;
        config.withInterface = false;  // the level plays to its end with no screen or popup
        game = std::make_unique<testing_support::GameHarness>(config);
        game->Frames(3);
        if (auto* popups = game::App::popupManager.Get())
            if (popups->IsShown<game::PrivacyPolicyPopup>()) popups->Find<game::PrivacyPolicyPopup>()->Agree();
        game->Frames(3);
        if (auto* screens = game::App::screenManager.Get()) screens->Hide<game::StartScreen>();
        level = game->level();
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override { game.reset(); }

    /// Frames until a piece hangs (canMove) or `seconds` pass.
    game::CargoBehavior* WaitForHangingPiece(double seconds = 3.0) {
        game->Until([&] { return level->actualCargo && level->actualCargo->canMove && level->actualCargo->timer > 0; }, seconds);
        return level->actualCargo.Get();
    }
    /// Frames until the ship lies within a unit of the quay point (it sails in from off-screen), or
    /// `seconds` pass.
    bool WaitForShipAtQuay(double seconds = 30.0) {
        return game->Until([&] {
            const game::ShipBehavior* ship = level->actualShip.Get();
            return ship && std::abs(ship->transform().position().x - level->shipMovingPoint.x) < 1.0f;
        }, seconds);
    }
    /// Waits for the ship at the quay and the hanging piece over the quay point, then presses.
    void DropOverDeck() {
        ASSERT_TRUE(WaitForShipAtQuay()) << "ship at x " << (level->actualShip ? level->actualShip->transform().position().x : -1.0f)
                                         << ", attempt ended " << level->attemptEnded();
        game::CargoBehavior* piece = WaitForHangingPiece();
        ASSERT_NE(piece, nullptr) << "queue " << level->cargoStack.size() << ", hearts " << level->hearts << ", fail reason "
                                  << level->failReason << ", attempt ended " << level->attemptEnded();
        game->Until([&] { return std::abs(piece->transform().position().x - level->shipMovingPoint.x) < 0.4f; }, 10.0);
        game->PressOutsideControls();
        game->Frames(1);
    }

    /// Drops each piece of the level's queue over the deck, the last one included.
    void DropEveryPiece() {
        const size_t pieces = game::App::definitions->worldDefinitions.worldDefinitions.at(level->currentWorld)
                                  .levels.at(size_t(level->currentLevel))
                                  .cargoStack.size();
        for (size_t i = 0; i < pieces && !HasFailure(); ++i) DropOverDeck();
    }

    std::unique_ptr<testing_support::GameHarness> game;
    game::LevelManager* level = nullptr;
};

TEST_F(LevelPlayTest, SetUpResetsScoreHeartsAndBuildsShipAndHiddenNextPiece) {
    level->LevelSetup(0, 0, "fromMenuButton");
    const auto& definition = game::App::definitions->worldDefinitions.worldDefinitions.at(0).levels.at(0);
    EXPECT_FLOAT_EQ(level->score, 0.0f);
    EXPECT_EQ(level->hearts, definition.hearts);
    EXPECT_EQ(level->failReason, -1);
    EXPECT_TRUE(level->actualShip);
    EXPECT_FALSE(level->canSpawnCargo);
    const size_t queued = definition.cargoStack.size();
    // The grid walk enables spawning in the step that places its last piece; the spawn comes a frame later.
    ASSERT_TRUE(game->Until([&] { return level->canSpawnCargo; }, game::LevelManager::kGridFillStep * queued + 0.1));
    ASSERT_EQ(level->spawnedCargos.size(), queued);
    ASSERT_TRUE(level->spawnedCargos.back());
    // The grid piece of the next piece is hidden; spawning it removes exactly that one.
    EXPECT_FALSE(level->spawnedCargos.back()->activeSelf());
    EXPECT_TRUE(level->spawnedCargos.front()->activeSelf());
    ASSERT_NE(WaitForHangingPiece(), nullptr);
    game->Frames(1);
    EXPECT_FALSE(level->spawnedCargos.back());
    EXPECT_TRUE(level->spawnedCargos.front());
    EXPECT_EQ(level->cargoStack.size(), queued - 1);
}

TEST_F(LevelPlayTest, PressesBeforeTheFirstPieceReleaseNothingAndTheNextSpawnsAfterTheCadence) {
    level->LevelSetup(0, 0, "fromMenuButton");
    game->PressOutsideControls();
    game->Frames(2);
    game::CargoBehavior* first = WaitForHangingPiece();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->canMove);
    const size_t queued = level->cargoStack.size();
    game->PressOutsideControls();
    game->Frames(1);
    EXPECT_FALSE(first->canMove);
    EXPECT_FALSE(level->actualCargo);
    // No new piece before 0.1 s of real time.
    const double releasedAt = engine::Time::realtimeSinceStartup();
    game->Until([&] { return static_cast<bool>(level->actualCargo); }, 1.0);
    EXPECT_GE(engine::Time::realtimeSinceStartup() - releasedAt, game::LevelManager::kSpawnDelay - 1e-6);
    EXPECT_EQ(level->cargoStack.size(), queued - 1);
}

TEST_F(LevelPlayTest, AfterTheLastReleaseTapsDoNotLaunchTheSettlingPiece) {
    level->LevelSetup(0, 0, "fromMenuButton");
    DropEveryPiece();
    game::CargoBehavior* last = level->actualCargo.Get();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isLastCargo);
    int dropped = 0;
    level->onCargoDropped.Add([&] { ++dropped; });
    game->Frames(5);
    game->PressOutsideControls();
    game->Frames(2);
    EXPECT_EQ(dropped, 0);
}

TEST_F(LevelPlayTest, AWinAddsTheHeartBonusUnlocksTheNextLevelAndSavesItsStars) {
    level->LevelSetup(0, 0, "fromMenuButton");
    DropEveryPiece();
    ASSERT_TRUE(game->Until([&] { return level->attemptResolved(); }, 60.0));
    ASSERT_EQ(level->failReason, -1) << "score " << level->score << " of " << level->maxScore;
    const auto& progress = *game::App::models->playerModel.progress;
    EXPECT_TRUE(progress.at(0).at(1).unlocked);
    EXPECT_GE(progress.at(0).at(0).stars, 1);
    EXPECT_TRUE(std::filesystem::exists(game->dataDirectory() / "playerSession.json"));
    // The camera followed the ship out and the finish line showed.
    auto* camera = game::App::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->transform().position().x, game::CameraMovementBehavior::kFinishLinePosition.x, 0.5f);
}

// The same stack leaves the same way whether the player waits or taps the scene as the ship sets
// off: a tap only makes the rest of the departure take less time, and normal speed comes back
// with the result.
TEST_F(LevelPlayTest, ATapDuringTheDepartureSpeedsItUpAndLeavesTheResultAsItWas) {
    struct Run {
        int frames = 0;
        float score = 0.0f;
        int failReason = 0;
        float fastScale = 0.0f;
        float scaleAtResult = 0.0f;
    };
    const auto depart = [&](bool tap) {
        Run run;
        level->LevelSetup(0, 0, "fromMenuButton");
        DropEveryPiece();
        EXPECT_TRUE(game->Until([&] { return game::App::mainCamera->cameraMovementForwardTween.IsPlaying(); }, 30.0));
        if (tap) {
            game->PressOutsideControls();
            game->Frames(1);
            run.fastScale = engine::Time::timeScale();
        }
        for (; !level->attemptResolved() && run.frames < 60 * 60; ++run.frames) game->Frames(1);
        game->Frames(1);
        run.score = level->score;
        run.failReason = level->failReason;
        run.scaleAtResult = engine::Time::timeScale();
        return run;
    };
    const Run waited = depart(false);
    const Run tapped = depart(true);
    EXPECT_FLOAT_EQ(tapped.fastScale, 3.0f);
    EXPECT_LT(tapped.frames, waited.frames * 2 / 3) << "waited " << waited.frames;
    EXPECT_EQ(tapped.failReason, waited.failReason);
    EXPECT_FLOAT_EQ(tapped.score, waited.score);
    EXPECT_FLOAT_EQ(tapped.scaleAtResult, 1.0f);
    EXPECT_FLOAT_EQ(waited.scaleAtResult, 1.0f);
}

TEST_F(LevelPlayTest, ThreeLostPiecesFailTheHeartLevelOneSecondLater) {
    game::App::heartVersion = true;
    level->LevelSetup(0, 0, "fromMenuButton");
    level->hearts = 3;
    level->CargoLost();
    level->CargoLost();
    level->CargoLost();
    EXPECT_EQ(level->hearts, 0);
    EXPECT_TRUE(level->attemptEnded());
    game->Seconds(0.9);
    EXPECT_FALSE(level->attemptResolved());
    game->Seconds(0.2);
    EXPECT_TRUE(level->attemptResolved());
    EXPECT_EQ(level->failReason, 2);
    EXPECT_FALSE(level->actualShip);
}

TEST_F(LevelPlayTest, EveryPieceTheBlastThrowsOutOfTheHarbourCostsOneHeart) {
    game::App::heartVersion = true;
    level->LevelSetup(0, 0, "fromMenuButton");
    level->hearts = 50;  // room for every loss, so that the attempt goes on
    for (int i = 0; i < 3 && !HasFailure(); ++i) DropOverDeck();
    game->Seconds(2.0);
    ASSERT_TRUE(level->actualShip);
    level->actualShip->angleThreshold = 179;  // a thrown ship does not end the attempt by sinking
    std::vector<engine::Ref<game::CargoBehavior>> pieces;
    std::vector<int> losses;
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Cargo"))
        if (auto* piece = object->GetComponent<game::CargoBehavior>(); piece && !piece->firstTime) {
            const size_t index = pieces.size();
            pieces.push_back(engine::MakeRef(piece));
            losses.push_back(0);
            piece->OnCargoLost->Add([&losses, index] { ++losses[index]; });
        }
    ASSERT_EQ(pieces.size(), 3u);
    const int heartsBefore = level->hearts;
    engine::GameObject* bomb = engine::GameObject::Create("Bomb");
    bomb->transform.SetPosition(pieces[0]->transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f));
    bomb->AddComponent<game::ExplosiveCargo>()->Explode();
    game->Seconds(4.0);
    // Gone for good: removed below the scene, or beyond the harbour's water along the quay or in depth.
    const engine::Aabb water = game->FindWithTag("Water")->GetComponent<engine::BoxCollider>()->bounds();
    auto beyondTheWater = [&](engine::Vec3 p) {
        return p.x < water.min.x || p.x > water.max.x || p.z < water.min.z || p.z > water.max.z;
    };
    int outside = 0, lossCount = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const game::CargoBehavior* piece = pieces[i].Get();
        const bool out = !piece || beyondTheWater(piece->transform().position());
        if (out) ++outside;
        if (out) {
            EXPECT_EQ(losses[i], 1) << "piece " << i << " is gone";
        }
        EXPECT_LE(losses[i], 1) << "piece " << i;
        lossCount += losses[i];
    }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(heartsBefore - level->hearts, lossCount);
}

TEST_F(LevelPlayTest, LevelSetupStopsAPendingLastHeartRoutine) {
    game::App::heartVersion = true;
    level->LevelSetup(0, 0, "fromMenuButton");
    level->hearts = 1;
    level->CargoLost();
    level->LevelSetup(0, 1, "restartLevel");
    game->Seconds(1.5);
    EXPECT_FALSE(level->attemptResolved());
    EXPECT_EQ(level->failReason, -1);
    EXPECT_TRUE(level->actualShip);
}

TEST_F(LevelPlayTest, ASinkingEndsTheAttemptOnceAndTheShipLeavingLaterDoesNothing) {
    level->LevelSetup(0, 0, "fromMenuButton");
    level->score = 10.0f;
    level->SinkShip();
    EXPECT_EQ(level->failReason, 1);
    EXPECT_FLOAT_EQ(level->score, 0.0f);
    EXPECT_TRUE(level->attemptResolved());
    level->onShipOutOfScene.Invoke();  // a late end of the same attempt
    EXPECT_EQ(level->failReason, 1);
    EXPECT_FALSE(game::App::models->playerModel.levelUnlocked(0, 1));
}

struct RollCase {
    float roll;  // degrees about Z, either way
    bool sinks;
};

class ShipRollTest : public LevelPlayTest, public testing::WithParamInterface<RollCase> {};

// The level's ship at the quay, turned to a roll and let go: past the level's tilt limit (either way)
// it loses its flotation within a few physics steps, goes down and ends the attempt as sunk; within
// it the ship rights itself and the attempt goes on.
TEST_P(ShipRollTest, OnlyARollPastTheLevelsTiltLimitSinksTheShipAndEndsTheAttempt) {
    const RollCase& c = GetParam();
    game::App::heartVersion = true;
    level->LevelSetup(0, 0, "fromMenuButton");
    level->hearts = 3;
    ASSERT_TRUE(WaitForShipAtQuay());
    game::ShipBehavior* ship = level->actualShip.Get();
    ASSERT_EQ(ship->angleThreshold, static_cast<float>(level->shipAngleThreshold));
    ASSERT_EQ(level->shipAngleThreshold, 25);
    ship->rb->MoveRotation(engine::QuatFromEuler(engine::Vec3(0.0f, 0.0f, c.roll)));
    ship->rb->SetAngularVelocity(engine::Vec3(0.0f));
    game->Seconds(0.1);
    EXPECT_EQ(ship->isSinking(), c.sinks) << "roll " << c.roll;
    EXPECT_EQ(ship->GetComponent<game::Floater>() == nullptr, c.sinks);
    game->Seconds(game::ShipBehavior::kSinkSeconds + 0.5);
    EXPECT_EQ(level->attemptResolved(), c.sinks);
    EXPECT_EQ(level->failReason, c.sinks ? 1 : -1);
    EXPECT_EQ(!level->actualShip, c.sinks);
}

INSTANTIATE_TEST_SUITE_P(Rolls, ShipRollTest,
                         testing::Values(RollCase{0.0f, false}, RollCase{20.0f, false}, RollCase{-20.0f, false},
                                         RollCase{24.0f, false}, RollCase{-24.0f, false}, RollCase{26.5f, true},
                                         RollCase{-26.5f, true}, RollCase{30.7f, true}, RollCase{-30.7f, true},
                                         RollCase{45.0f, true}, RollCase{-90.0f, true}));

// The one way a ship rolled past its limit ends an attempt other than sunk: it starts sinking while
// sailing off and passes the scene's exit within the sinking's 2 s, so the level ends as a departure.
TEST_F(LevelPlayTest, ADepartingShipRolledPastTheLimitNearTheExitLeavesInsteadOfSinking) {
    game::App::heartVersion = true;
    level->LevelSetup(0, 0, "fromMenuButton");
    level->hearts = 3;
    ASSERT_TRUE(WaitForShipAtQuay());
    game::ShipBehavior* ship = level->actualShip.Get();
    ship->StackingEnded();
    ship->rb->MovePosition(engine::Vec3(game::ShipBehavior::kSceneExitX - 1.0f, ship->transform().position().y, 0.0f));
    ship->rb->MoveRotation(engine::QuatFromEuler(engine::Vec3(0.0f, 0.0f, 30.7f)));
    game->Seconds(0.1);
    EXPECT_TRUE(ship->isSinking());
    game->Until([&] { return level->attemptResolved(); }, game::ShipBehavior::kSinkSeconds);
    EXPECT_TRUE(level->attemptResolved());
    EXPECT_EQ(level->failReason, 0);  // no piece delivered: no star
}

TEST_F(LevelPlayTest, LevelWinMovesToTheNextLevelOrWorld) {
    level->LevelSetup(0, 0, "fromMenuButton");
    level->LevelWin("nextLevel");
    EXPECT_EQ(level->currentWorld, 0);
    EXPECT_EQ(level->currentLevel, 1);
    const int last = static_cast<int>(game::App::definitions->worldDefinitions.worldDefinitions.at(0).levels.size()) - 1;
    level->LevelSetup(0, last, "fromMenuButton");
    level->LevelWin("nextLevel");
    EXPECT_EQ(level->currentLevel, last);  // the start screen takes over; no level is set up
}

TEST_F(LevelPlayTest, FinishLineFadesOutAndHidesOneSecondAfterSetUp) {
    auto* finish = game->Find("FinishLineMarker")->GetComponent<game::FinishLineBehavior>();
    ASSERT_NE(finish, nullptr);
    engine::LineRenderer* line = finish->lineRenderer.Get();
    finish->SetFinishState(true);
    level->LevelSetup(0, 0, "fromMenuButton");
    game->Seconds(0.5);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_LT(line->startColor.a, 1.0f);
    game->Seconds(0.6);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(line->GetPosition(0).x, 35.0f);
}

TEST_F(LevelPlayTest, CameraShakeWithZeroStrengthDoesNotMove) {
    auto* camera = game::App::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    game->Seconds(2.5);
    const engine::Vec3 before = camera->transform().position();
    camera->doCameraShake(engine::Vec3(0.0f));
    game->Seconds(0.25);
    EXPECT_EQ(camera->transform().position(), before);
}

}  // namespace
