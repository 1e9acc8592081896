// A browser tab hidden or closed may never come back: the runner's suspend saves what its quit
// saves, and the game plays on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/FileSystem.h"
#include "game/app/App.h"
#include "game/app/GameRunner.h"
#include "game/app/SessionDocument.h"
#include "tests/harness/GameHarness.h"

namespace game_test {
namespace {

TEST(SuspendTest, ASuspendSavesTheProgressTheQuitWouldSaveAndTheGamePlaysOn) {
    testing_support::GameHarness::Config config;
    config.autoplay = true;
    config.maxLevels = 1;
    testing_support::GameHarness game(config);
    const std::filesystem::path session = game.dataDirectory() / "playerSession.json";
    ASSERT_TRUE(game.Until([&] { return std::filesystem::exists(session); }, 20.0)) << "the consent is saved";
    // Progress held in memory since the last save: only a quit, or a suspend, writes it.
    game::App::GetLocalProgress(0)[0].stars = 3;
    game.runner().Suspend();
    const auto saved = game::SessionDocument::Read(engine::FileSystem::ReadFile(session).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved->progress)[0][0].stars, 3);
    const double suspendedAt = engine::Time::time();
    game.Frames(30);
    EXPECT_GT(engine::Time::time(), suspendedAt) << "suspended, the game plays on";
    EXPECT_FALSE(game.runner().engine().quitRequested());
}

}  // namespace
}  // namespace game_test
