/*
 * Checks how the player's progress and the current world change when worlds are added, levels are
 * won and worlds are loaded. The tests build a session through the data fixture, act on it through
 * commands or directly on the world models, and read the outcome from player(), progress() and
 * App::models. Those share one state, so the order of the calls inside a test matters.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/commands/AddWorldToPlayerProgressCommand.h"
#include "game/commands/LoadWorldCommand.h"
#include "game/commands/UnlockNextLevelCommand.h"

using namespace game;

namespace {

class ModelsTest : public game_test::DataFixture {
protected:
    // Build() runs first because the command adds world 0 to the session and models that it sets
    // up.
    void StartFresh() {
        Build();
        AddWorldToPlayerProgressCommand add;
        add.worldId = 0;
        add.Call();
    }
    // Reports a level as done through the command alone; nothing is played and no stars are given.
    void Win(int world, int level) {
        UnlockNextLevelCommand unlock;
        unlock.doneWorldId = world;
        unlock.doneLevelId = level;
        unlock.Call();
    }
};

TEST_F(ModelsTest, FreshSessionHoldsWorldZeroWithOnlyItsFirstLevelOpen) {
    StartFresh();
    ASSERT_EQ(progress().size(), 1u);
    EXPECT_TRUE(player().levelUnlocked(0, 0));
    EXPECT_FALSE(player().levelUnlocked(0, 1));
    EXPECT_FALSE(player().levelUnlocked(1, 0));
    EXPECT_EQ(player().maxWorld, 0);
    EXPECT_EQ(player().maxLevelInWorld(0), 0);
    EXPECT_FALSE(App::models->worldModels.WorldUnlocked(1));
    ASSERT_TRUE(App::models->worldModels.currentWorld) << "a world entering the progress becomes current";
    EXPECT_EQ(App::models->worldModels.currentWorld->worldDefinitionId, 0);
}

TEST_F(ModelsTest, WinningTheLastLevelOfAWorldOpensTheNextOnceAndTheLastWorldNever) {
    StartFresh();
    Win(0, 0);
    Win(0, 1);
    // Two wins have opened levels 1 and 2, so no locked level is left and the answer is the last
    // index, 2.
    EXPECT_EQ(player().maxLevelInWorld(0), 2) << "fully open furthest world gives its last level";
    Win(0, 2);
    ASSERT_TRUE(progress().contains(1));
    EXPECT_TRUE(player().levelUnlocked(1, 0));
    EXPECT_FALSE(player().levelUnlocked(1, 1));
    EXPECT_EQ(App::models->worldModels.currentWorld->worldDefinitionId, 1);
    EXPECT_EQ(player().maxLevelInWorld(0), 0) << "once the next world is open";
    EXPECT_EQ(player().GetMaxWorld(), 1);
    EXPECT_EQ(player().maxWorld, 0) << "maxWorld is fixed when the model is built";

    // Win(1, 0) opens the last level of world 1, and the snapshot comes after it, so the
    // comparison covers the final win alone.
    Win(0, 2);
    Win(1, 0);
    const ProgressTable before = progress();
    Win(1, 1);
    EXPECT_EQ(progress(), before) << "the last level of the last world changes nothing";
}

TEST_F(ModelsTest, SetCurrentWorldKeepsModelsAndIgnoresUnknownIds) {
    StartFresh();
    WorldModels& worlds = App::models->worldModels;
    // The number 42 marks this model object: a world rebuilt from the definitions on return would
    // not have it.
    worlds.currentWorld->levels[0].cargoValue = 42;
    worlds.SetCurrentWorld(1);
    worlds.SetCurrentWorld(7);
    EXPECT_EQ(worlds.currentWorld->worldDefinitionId, 1) << "an unknown id leaves the current world";
    EXPECT_TRUE(worlds.worldModels.count(1)) << "but still stores the old current world";
    worlds.SetCurrentWorld(0);
    EXPECT_EQ(worlds.currentWorld->levels[0].cargoValue, 42) << "returning gives back the same model";
}

TEST_F(ModelsTest, AddingAWorldAlreadyInProgressChangesNothingNotEvenTheCurrentWorld) {
    // World 1 is made current first, so an add that wrongly switched back to world 0 would show.
    StartFresh();
    LoadWorldCommand load;
    load.worldId = 1;
    load.Call();
    AddWorldToPlayerProgressCommand add;
    add.worldId = 0;
    add.Call();
    EXPECT_EQ(App::models->worldModels.currentWorld->worldDefinitionId, 1);
}

TEST_F(ModelsTest, UnlockAllLevelsOpensEveryLevelWithNoStars) {
    PlayerSession stored;
    (*stored.progress)[0] = {{0, 0, 3, true, false}};
    // The models take this flag when they are built, so it has to be set before Build().
    App::unlockLevels = true;
    Build(stored);
    ASSERT_EQ(progress().size(), 2u);
    for (const auto& [world, levels] : progress())
        for (const auto& level : levels) {
            EXPECT_TRUE(level.unlocked);
            EXPECT_EQ(level.stars, 0);
        }
}

struct MaxLevelCase {
    int openLevels;
    bool nextWorldOpen;
    int expected;
};

class MaxLevelInWorld : public game_test::DataFixture, public ::testing::WithParamInterface<MaxLevelCase> {};

TEST_P(MaxLevelInWorld, IsTheLastOpenLevelBeforeTheFirstLockedOne) {
    const MaxLevelCase c = GetParam();
    PlayerSession session;
    auto& levels = (*session.progress)[0];
    // Open levels form an unbroken run from 0: with openLevels 5, levels 0 to 4 are open, level 5
    // is locked and the answer is 4.
    for (int i = 0; i < 6; ++i) levels.emplace_back(0, i, 0, i < c.openLevels, false);
    if (c.nextWorldOpen) (*session.progress)[1] = {{1, 0, 0, true, false}, {1, 1, 0, false, false}};
    Build(session, 6, 2);
    EXPECT_EQ(player().maxLevelInWorld(0), c.expected);
}

// A result of 0 has three sources here: only level 0 open, no level open, or a fully open world
// with a later world already open.
INSTANTIATE_TEST_SUITE_P(Cases, MaxLevelInWorld,
                         ::testing::Values(MaxLevelCase{5, false, 4}, MaxLevelCase{1, false, 0}, MaxLevelCase{6, false, 5},
                                           MaxLevelCase{6, true, 0}, MaxLevelCase{0, false, 0}));

}  // namespace
