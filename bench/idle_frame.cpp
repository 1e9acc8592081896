// The windowed game left on its start screen, as a player would leave it: frames per second and
// cores of CPU time (the process, the GL driver's threads included), over a few seconds of the
// game's own loop with vsync asked for. Under Xvfb vsync has no effect, so the loop must pace
// itself. Goals: at most 62 frames a second, at most one core. Needs a display; without one it says
// so and exits 0. Prints "idle_fps F" and "idle_cores C" over the whole run, and "settled_cores C"
// over its last half, once the screen's opening animations are over and its pictures read.
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"

namespace {

constexpr Uint32 kIdleMilliseconds = 6000;
constexpr Uint32 kSettledMilliseconds = kIdleMilliseconds / 2;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// When the settled half began: wall and process CPU seconds (written on the timer's thread).
std::atomic<double> g_settledWall{0.0}, g_settledCpu{0.0};

Uint32 NoteSettled(Uint32, void*) {
    g_settledCpu = CpuSeconds();
    g_settledWall = WallSeconds();
    return 0;
}

/// Ends the game's loop as closing its window would.
Uint32 PushQuit(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::printf("idle_frame: no DISPLAY; nothing measured\n");
        return 0;
    }
    const auto data = std::filesystem::temp_directory_path() / ("qs-bench-idle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / "playerSession.json") << R"({"privacyPolicyAgreed":true,"progress":{},"version":0})";
    game::App::ResetRegistry();
    game::GameOptions options;
    options.dataDir = data.string();
    options.resourceDir = (engine::Resources::ExecutableDirectory().parent_path() / "bin" / "resources").string();
    int code = 0;
    {
        game::GameRunner runner(options);
        runner.Boot();
        SDL_Init(SDL_INIT_TIMER);
        SDL_AddTimer(kSettledMilliseconds, NoteSettled, nullptr);
        SDL_AddTimer(kIdleMilliseconds, PushQuit, nullptr);
        const double cpuStart = CpuSeconds();
        const double start = WallSeconds();
        code = runner.Run();
        const double end = WallSeconds(), cpuEnd = CpuSeconds();
        const double wall = end - start;
        const double frames = static_cast<double>(engine::Time::frameCount());
        std::printf("frames %.0f in %.2f s\n", frames, wall);
        std::printf("idle_fps %.1f\nidle_cores %.2f\n", frames / wall, (cpuEnd - cpuStart) / wall);
        if (g_settledWall > 0.0) std::printf("settled_cores %.2f\n", (cpuEnd - g_settledCpu) / (end - g_settledWall));
    }
    game::App::ResetRegistry();
    std::filesystem::remove_all(data);
    return code;
}
