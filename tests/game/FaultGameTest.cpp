// The whole game with its data folder full: it keeps playing, each failed save says so in one line,
// the previous session file stays, and the first save after space is back writes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/app/GameRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/app/SessionDocument.h"
#include "tests/game/CloudFixture.h"
#include "tests/game/FaultSeam.h"
#include "tests/harness/GameHarness.h"

namespace game_test {
namespace {

TEST(FaultGameTest, AFullDataFolderDoesNotStopTheGameAndTheQuitSaveWritesAfterSpaceIsBack) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    testing_support::GameHarness::Config config;
    config.autoplay = true;
    config.maxLevels = 1;
    testing_support::GameHarness game(config);
    const std::filesystem::path session = game.dataDirectory() / "playerSession.json";
    // The consent is given and saved before the disk fills up.
    ASSERT_TRUE(game.Until([&] { return std::filesystem::exists(session); }, 20.0));
    const std::string before = engine::FileSystem::ReadFile(session).value_or("<none>");
    {
        int failedSessionSaves = 0;
        const FaultSeam::Fault disk = FaultSeam::Under(game.dataDirectory(), "No space left on device");
        FaultSeam full([&](const std::filesystem::path& path) {
            auto error = disk(path);
            if (error && path.filename() == "playerSession.json") ++failedSessionSaves;
            return error;
        });
        engine::Log::Clear();
        ASSERT_TRUE(game.Until([&] { return game.runner().bot()->finished(); }, 900.0)) << "the game went on playing";
        EXPECT_EQ(engine::FileSystem::ReadFile(session).value_or("<none>"), before);
        EXPECT_GE(failedSessionSaves, 1) << "the level's end saves";
        EXPECT_EQ(CountLines("Progress could not be saved"), failedSessionSaves) << "one line per failed save";
        EXPECT_EQ(TemporaryFiles(game.dataDirectory()), 0);
    }
    game.runner().Quit();
    const auto saved = game::SessionDocument::Read(engine::FileSystem::ReadFile(session).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_GT((*saved->progress)[0][0].stars, 0) << "the quit save holds the level won while the disk was full";
    engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace game_test
