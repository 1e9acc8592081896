/*
 * Runs the level commands against a bare LevelManager and checks what they write to the score, the
 * level models and the saved progress. The commands take no level as an argument but reach it
 * through game::App::levelManager, so the fixture fills that reference and loads world 0 before a
 * test body runs. Counters land in the model of the level in play, while the score stays on the
 * controller. The last tests call CargoLost directly, in star mode and in heart mode.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/commands/IncreaseDeliveredCargoCommand.h"
#include "game/commands/IncreaseNiceStackingValueCommand.h"
#include "game/commands/IncreaseScoreCommand.h"
#include "game/commands/IncreaseStackedCargoValueCommand.h"
#include "game/commands/LoadWorldCommand.h"
#include "game/commands/ResetLevelStatsCommand.h"
#include "game/commands/SavePlayerStatsCommand.h"
#include "game/level/LevelManager.h"
#include "tests/game/LevelTestData.h"

namespace {

/// A level controller that has not started (no scene around it), in the registry, at level 0-1.
class LevelCommandsTest : public level_test::LevelDataFixture {
protected:
    // The controller is registered with its world and level before the load, and the listener goes
    // on last, so that scoreEvents counts for the test body alone.
    void SetUp() override {
        LevelDataFixture::SetUp();
        level = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
        game::App::levelManager = engine::MakeRef(level);
        level->currentWorld = 0;
        level->currentLevel = 1;
        game::LoadWorldCommand load;
        load.worldId = 0;
        load.Call();
        level->onScoreChange.Add([this] { ++scoreEvents; });
    }
    // Index 1 has to match the currentLevel chosen in SetUp, and the world must be loaded first.
    game::LevelModel& model() { return game::App::models->worldModels.currentWorld->levels.at(1); }

    game::LevelManager* level = nullptr;
    int scoreEvents = 0;
};

struct ScoreCase {
    float start;
    int gain;
    float expected;
};

class IncreaseScoreTest : public LevelCommandsTest, public ::testing::WithParamInterface<ScoreCase> {};

// The sum is clamped to 0..17: 15 + 5 = 20 gives 17, and 2 - 5 = -3 gives 0. A gain of 0 still
// raises the event once.
TEST_P(IncreaseScoreTest, KeepsTheScoreWithinZeroAndTheMaximumAndRaisesTheEvent) {
    const ScoreCase c = GetParam();
    level->maxScore = 17.0f;
    level->score = c.start;
    game::IncreaseScoreCommand command;
    command.increaseValue = c.gain;
    command.Call();
    EXPECT_FLOAT_EQ(level->score, c.expected);
    EXPECT_EQ(scoreEvents, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, IncreaseScoreTest,
                         ::testing::Values(ScoreCase{0, 3, 3}, ScoreCase{15, 5, 17}, ScoreCase{17, 0, 17},
                                           ScoreCase{2, -5, 0}, ScoreCase{0.5f, 0, 0.5f}));

TEST_F(LevelCommandsTest, CountersAddToTheLevelInPlayAndResetInOrder) {
    level->niceStackingReward = 10;
    game::IncreaseStackedCargoValueCommand stacked;
    stacked.cargoValue = 4;
    stacked.Call();
    game::IncreaseNiceStackingValueCommand nice;
    nice.Call();
    nice.Call();
    game::IncreaseDeliveredCargoCommand delivered;
    delivered.Call();
    EXPECT_EQ(model().cargoValue, 4);
    EXPECT_EQ(model().niceStackingValue, 20);
    EXPECT_EQ(model().cargoDelivered, 1);
    // The neighbouring level stays at 0, which shows that the counters follow currentLevel.
    EXPECT_EQ(game::App::models->worldModels.currentWorld->levels.at(0).cargoValue, 0);
    model().dropSpotHit = 2;
    game::ResetLevelStatsCommand reset;
    reset.Call();
    EXPECT_EQ(model().dropSpotHit, 0);
    EXPECT_EQ(model().cargoValue, 0);
    EXPECT_EQ(model().niceStackingValue, 0);
    EXPECT_EQ(model().cargoDelivered, 0);
}

TEST_F(LevelCommandsTest, SaveKeepsTheBestStarCount) {
    // A reference into the stored progress, so the checks below see what the saves wrote.
    game::LevelDataDefinition& entry = game::App::GetLocalProgress(0).at(1);
    // A maximum of 30 puts a star at every 10 points, rated with one point of grace: 19 + 1
    // reaches 20, and 9 + 1 reaches 10.
    level->maxScore = 30.0f;
    level->score = 19.0f;  // two stars
    game::SavePlayerStatsCommand first;
    first.Call();
    EXPECT_EQ(entry.stars, 2);
    level->score = 9.0f;  // one star: no change
    game::SavePlayerStatsCommand worse;
    worse.Call();
    EXPECT_EQ(entry.stars, 2);
    level->score = 30.0f;
    game::SavePlayerStatsCommand better;
    better.Call();
    EXPECT_EQ(entry.stars, 3);
}

TEST_F(LevelCommandsTest, CommandsWithoutALevelControllerDoNothing) {
    // Clears only the reference. The listener stays on the level object, so a stray score event
    // would still be counted.
    game::App::levelManager.Reset();
    game::IncreaseScoreCommand score;
    score.increaseValue = 5;
    score.Call();
    game::IncreaseDeliveredCargoCommand delivered;
    delivered.Call();
    EXPECT_EQ(scoreEvents, 0);
    EXPECT_EQ(model().cargoDelivered, 0);
}

struct LossCase {
    float score;
    float expectedScore;
    int expectedHearts;
};

class StarModeLossTest : public LevelCommandsTest, public ::testing::WithParamInterface<LossCase> {};

// With a maximum of 30 the thresholds are 0, 10 and 20. 25 falls to 20, but 20.5 is too close
// above 20 to stop there and falls to 10. Only a score already at 0 costs a heart.
TEST_P(StarModeLossTest, FallsToTheThresholdBelowOrCostsAHeartAtZero) {
    const LossCase c = GetParam();
    game::App::heartVersion = false;
    level->maxScore = 30.0f;
    level->score = c.score;
    level->hearts = 2;
    level->CargoLost();
    EXPECT_FLOAT_EQ(level->score, c.expectedScore);
    EXPECT_EQ(level->hearts, c.expectedHearts);
}

INSTANTIATE_TEST_SUITE_P(Table, StarModeLossTest,
                         ::testing::Values(LossCase{25, 20, 2}, LossCase{20.5f, 10, 2}, LossCase{20, 10, 2},
                                           LossCase{10, 0, 2}, LossCase{0.5f, 0, 2}, LossCase{0, 0, 1}));

TEST_F(LevelCommandsTest, HeartModeLossTakesAHeartAndNoneWhenNoneIsLeft) {
    game::App::heartVersion = true;
    int heartEvents = 0;
    level->onHeartLost.Add([&] { ++heartEvents; });
    level->score = 12.0f;
    level->hearts = 2;
    level->CargoLost();
    EXPECT_EQ(level->hearts, 1);
    EXPECT_FLOAT_EQ(level->score, 12.0f);
    EXPECT_EQ(heartEvents, 1);
    // The count is emptied by hand so that this loss meets 0 hearts: it must not go to -1 or raise
    // the event again.
    level->hearts = 0;
    level->CargoLost();
    EXPECT_EQ(level->hearts, 0);
    EXPECT_EQ(heartEvents, 1);
}

}  // namespace
