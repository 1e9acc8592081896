// The bot's campaign of one mode, headless: game seconds per wall second (goal: 200 or more).
// A fresh data directory: the mode a fresh session plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/app/App.h"

namespace {

constexpr int kLevelsPerRun = 6;

std::filesystem::path FreshDataDirectory() {
    const auto dir = std::filesystem::temp_directory_path() / ("qs-bench-campaign-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The resources the build puts next to the game binary (this binary lives in bench/).
std::filesystem::path BuiltResources() {
    return engine::Resources::ExecutableDirectory().parent_path() / "bin" / "resources";
}

void CampaignGameSecondsPerWallSecond(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const auto dataDir = FreshDataDirectory();
        game::GameOptions options;
        options.headless = true;
        options.autoplay = true;
        options.maxLevels = kLevelsPerRun;
        options.dataDir = dataDir.string();
        options.resourceDir = BuiltResources().string();
        game::GameRunner runner(options);
        runner.Boot();
        const auto start = std::chrono::steady_clock::now();
        while (!runner.bot()->finished() && !runner.engine().quitRequested()) runner.Step();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine::Time::time();
        runner.Quit();
        std::filesystem::remove_all(dataDir);
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(CampaignGameSecondsPerWallSecond)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
