// Steady frames of level play: the game booted headless on a fresh session, the first level set up
// as its button does, then frames while the first piece hangs and swings. Prints the median CPU
// time of a frame (microseconds, measured per frame) and the allocations per frame.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace {

constexpr int kMeasuredFrames = 600;

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

/// Steps until `done` or `frames` frames; returns `done()`.
template <class Predicate>
bool Until(game::GameRunner& runner, Predicate done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) runner.Step();
    return done();
}

bool PieceHangs() {
    game::LevelManager* level = game::App::levelManager.Get();
    game::CargoBehavior* piece = level ? level->actualCargo.Get() : nullptr;
    return piece && piece->canMove && piece->hasStarted() && piece->timer > 0.0f;
}

}  // namespace

int main(int argc, char** argv) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("qs-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    engine::Log::SetEcho(false);
    game::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    if (argc > 2 && std::string(argv[1]) == "--resources") options.resourceDir = argv[2];
    int code = 0;
    {
        game::GameRunner runner(options);
        runner.Boot();
        const bool ready = Until(runner, [] { return game::App::levelManager.Get() && game::App::popupManager.Get(); }, 600);
        Until(runner, [] { return game::App::popupManager->IsShown<game::PrivacyPolicyPopup>(); }, 300);
        if (game::App::popupManager->IsShown<game::PrivacyPolicyPopup>())
            game::App::popupManager->Find<game::PrivacyPolicyPopup>()->Agree();
        runner.Step();
        if (ready) {
            game::App::screenManager->Hide<game::StartScreen>();
            game::App::levelManager->LevelSetup(0, 0, "fromMenuButton");
        }
        if (!ready || !Until(runner, PieceHangs, 60 * 30)) {
            std::fprintf(stderr, "bench_soak_frame: no piece came to hang\n");
            code = 1;
        } else {
            for (int i = 0; i < 120; ++i) runner.Step();  // buffers reach their size
            std::vector<double> cpu;
            cpu.reserve(kMeasuredFrames);
            int hangingFrames = 0;
            const long long before = bench::g_allocations.load();
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const double start = ThreadCpuMicroseconds();
                runner.Step();
                cpu.push_back(ThreadCpuMicroseconds() - start);
                hangingFrames += PieceHangs() ? 1 : 0;
            }
            const long long allocations = bench::g_allocations.load() - before;
            std::sort(cpu.begin(), cpu.end());
            std::printf("frames %d (piece hanging in %d)\n", kMeasuredFrames, hangingFrames);
            std::printf("frame_cpu_us_median %.1f\n", cpu[cpu.size() / 2]);
            std::printf("frame_cpu_us_p99 %.1f\n", cpu[cpu.size() * 99 / 100]);
            std::printf("allocs_per_frame %.3f\n", static_cast<double>(allocations) / kMeasuredFrames);
            if (hangingFrames != kMeasuredFrames) code = 2;
        }
        runner.Quit();
    }
    game::App::ResetRegistry();
    std::filesystem::remove_all(dataDir);
    return code;
}
