/*
 * Builds a small, predictable game state for tests that need definitions and models but no running
 * engine loop. Level, ship and cargo data are JSON strings, which Build parses into the static App
 * registry together with a session. The registry is emptied before and after each test, so a test
 * calls Build before it touches the player or the progress.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/App.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"

namespace game_test {

/// Small definitions: world 0 with `levels0` levels and world 1 with `levels1`, one ship, two
/// cargo types (ids 1 and 2).
inline std::string SmallLevels(int levels0, int levels1) {
    // Level ids restart at 0 in each world: SmallLevels(3, 2) gives 0, 1, 2 and then 0, 1. A count
    // of 0 leaves an empty level list.
    auto world = [](int id, int count) {
        std::string levels;
        for (int i = 0; i < count; ++i) {
            if (i) levels += ",";
            levels += R"({"id":)" + std::to_string(i) + R"(,"cargoStack":[1,1],"shipId":0,"hearts":3,"speed":2})";
        }
        return R"({"worldId":)" + std::to_string(id) + R"(,"portName":"SunnyHarbor","portDisplayName":"P","levels":[)" +
               levels + "]}";
    };
    return "[" + world(0, levels0) + "," + world(1, levels1) + "]";
}
inline const char* kShips = R"([{"Id":0,"ModelName":"Tugboat"}])";
inline const char* kCargos =
    R"([{"Id":1,"ModelName":"CrateSmall","CameraShakeParams":[0,0,0],"Value":10},{"Id":2,"ModelName":"Barrel","CameraShakeParams":[0,0,0],"Value":20}])";

/// The registry with small definitions and models built from `session`.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override { game::App::ResetRegistry(); }
    void TearDown() override { game::App::ResetRegistry(); }

    void Build(game::PlayerSession session = {}, int levels0 = 3, int levels1 = 2) {
        game::App::definitions = std::make_shared<game::Definitions>(SmallLevels(levels0, levels1), kShips, kCargos);
        game::App::_localStats = std::make_shared<game::PlayerSession>(session);
        // Comes last, because it dereferences the session and definitions stored just above.
        game::App::models = std::make_shared<game::Models>(*game::App::_localStats, *game::App::definitions, game::App::unlockLevels);
    }
    game::PlayerModel& player() { return game::App::models->playerModel; }
    game::ProgressTable& progress() { return *player().progress; }
};

}  // namespace game_test
