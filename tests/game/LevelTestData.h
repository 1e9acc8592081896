/*
 * Supplies a small set of level, ship and cargo definitions as JSON, and a fixture that fills the
 * game's registry from them. SetUp clears the registry, starts the engine, then sets definitions,
 * session and models in that order, because the models are built from the other two. Adding world
 * 0 to the progress comes last. TearDown stops the engine before the registry is cleared.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/App.h"
#include "game/commands/AddWorldToPlayerProgressCommand.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"
#include "tests/support/EngineFixture.h"

namespace level_test {

/// World 0 with two levels and world 1 with one: cargo values 3, 3, 4 (S = 10), heart modifier
/// 0.5, nice-stacking modifier 0.2, 3 hearts.
inline const char* kLevels = R"([
 {"worldId":0,"portName":"SunnyHarbor","portDisplayName":"A","levels":[
  {"id":0,"cargoStack":[1,1,2],"shipId":0,"hearts":3,"speed":1,"heartScoreModifier":0.5,"niceStackingModifier":0.2},
  {"id":1,"cargoStack":[1,2],"shipId":0,"hearts":2,"speed":1,"heartScoreModifier":0.5,"niceStackingModifier":0.2}]},
 {"worldId":1,"portName":"NorthFjord","portDisplayName":"B","levels":[
  {"id":0,"cargoStack":[2],"shipId":0,"hearts":1,"speed":1,"heartScoreModifier":0.0,"niceStackingModifier":0.0}]}])";
inline const char* kShips = R"([{"Id":0,"ModelName":"Tugboat"}])";
// The cargoStack lists in kLevels hold these Ids, not values: [1,2] is worth 3 + 4 = 7 and [2] is
// worth 4.
inline const char* kCargos =
    R"([{"Id":1,"ModelName":"CrateSmall","CameraShakeParams":[0,0,0],"Value":3},{"Id":2,"ModelName":"Barrel","CameraShakeParams":[0,0,0],"Value":4}])";

/// A headless engine with the small definitions and fresh models in the registry.
class LevelDataFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        game::App::ResetRegistry();
        EngineFixture::SetUp();
        game::App::definitions = std::make_shared<game::Definitions>(kLevels, kShips, kCargos);
        game::App::_localStats = std::make_shared<game::PlayerSession>();
        // Both pointers are dereferenced here, so the session and the definitions must already be
        // set.
        game::App::models = std::make_shared<game::Models>(*game::App::_localStats, *game::App::definitions, game::App::unlockLevels);
        game::AddWorldToPlayerProgressCommand addWorld;
        addWorld.worldId = 0;
        addWorld.Call();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        game::App::ResetRegistry();
    }
};

}  // namespace level_test
