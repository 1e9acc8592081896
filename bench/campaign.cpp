// The bot's campaign of one mode, headless: game seconds per wall second. The argument is the
// number of levels: the first 6 (the lightest) and the whole campaign of 60 (goal: 500 or more).
// A fresh data directory: the mode a fresh session plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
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

/// CPU time of the process: on a loaded machine, wall time counts the waits for a core as well.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void CampaignGameSecondsPerWallSecond(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const auto dataDir = FreshDataDirectory();
        game::GameOptions options;
        options.headless = true;
        options.autoplay = true;
        options.maxLevels = static_cast<int>(state.range(0));
        options.dataDir = dataDir.string();
        options.resourceDir = BuiltResources().string();
        game::GameRunner runner(options);
        runner.Boot();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        while (!runner.bot()->finished() && !runner.engine().quitRequested()) runner.Step();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        gameSeconds += engine::Time::time();
        runner.Quit();
        std::filesystem::remove_all(dataDir);
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["cpu_game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
}

}  // namespace

BENCHMARK(CampaignGameSecondsPerWallSecond)->Arg(6)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
