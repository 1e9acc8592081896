// Steady frames of level play: the game booted headless on a fresh session, the first level set up
// as its button does, then frames while the first piece hangs and swings. Prints the median CPU
// time of a frame (microseconds, measured per frame) and the allocations per frame. Also the wall
// time of a boot (consent given before) to the end of the first frame that shows the start screen.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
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


bool StartScreenShown() { return game::App::screenManager.Get() && game::App::screenManager->IsShown<game::StartScreen>(); }

/// A first run on a fresh data folder that gives the consent, which is saved: later boots open
/// on the start screen.
void GiveConsent(const game::GameOptions& options) {
    game::GameRunner runner(options);
    runner.Boot();
    Until(runner, [] { return game::App::popupManager.Get() && game::App::popupManager->IsShown<game::PrivacyPolicyPopup>(); }, 600);
    if (game::App::popupManager.Get() && game::App::popupManager->IsShown<game::PrivacyPolicyPopup>())
        game::App::popupManager->Find<game::PrivacyPolicyPopup>()->Agree();
    runner.Step();
    runner.Quit();
}

/// Frames while the first piece of the first level hangs: prints the figures; 0 when measured.
int MeasureHangingFrames(game::GameRunner& runner) {
    game::App::screenManager->Hide<game::StartScreen>();
    game::App::levelManager->LevelSetup(0, 0, "fromMenuButton");
    if (!Until(runner, PieceHangs, 60 * 30)) {
        std::fprintf(stderr, "bench_soak_frame: no piece came to hang\n");
        return 1;
    }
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
    return hangingFrames == kMeasuredFrames ? 0 : 2;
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
    GiveConsent(options);
    game::App::ResetRegistry();
    int code = 0;
    {
        // Start-up: from the runner's construction to the end of the first frame showing the start screen.
        const auto bootStart = std::chrono::steady_clock::now();
        game::GameRunner runner(options);
        runner.Boot();
        if (Until(runner, StartScreenShown, 600)) {
            std::printf("start_screen_ms %.1f\nstart_screen_frames %llu\n",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bootStart).count(),
                        static_cast<unsigned long long>(engine::Time::frameCount()));
            code = MeasureHangingFrames(runner);
        } else {
            std::fprintf(stderr, "bench_soak_frame: the start screen did not show\n");
            code = 1;
        }
        runner.Quit();
    }
    game::App::ResetRegistry();
    std::filesystem::remove_all(dataDir);
    return code;
}
