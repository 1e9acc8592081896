// Frame cost of the windowed game: a level with a full stack drawn at 540×960 (under Xvfb, Mesa's
// llvmpipe), as median and 95th-percentile frame time, and the same frame's CPU time outside the
// GL driver (the engine's frame with drawing switched off: components, physics, UI layout and
// events, tweens); then start-up to the first presented frame, and the longest frames of the drawn
// opening (start screen into the level: pictures first read and uploaded, programs first built).
// Needs a display; without one it says so and exits 0. Goals: a median frame of at most 10 ms under llvmpipe, game CPU under 2 ms
// a frame. `--describe` prints only what the renderer chose for this OpenGL implementation (shadow
// map, taps, edge smoothing); `--screenshot FILE` also writes the held frame as a PNG (the same
// play each run: real time follows the frames); `--opening` (last) splits every frame of the opening
// over 8 ms, not only the longest and its neighbours. Run: DISPLAY=:61 build/release/bench/bench_render_frame
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/window/Window.h"
#include "engine/window/WindowedRunner.h"
#include "game/app/App.h"
#include "game/app/GameRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/cargo/CargoBehavior.h"
#include "game/services/overlays/PlatformOverlays.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 60;
constexpr int kMeasuredFrames = 600;
/// The bot plays this level until this many pieces have come down: the deck is full by then.
constexpr const char* kLevel = "2-5";
/// With real time following the frames the bot plays it as headless: seven pieces, one lost to the
/// sea, so at most six in play at once.
constexpr int kFullStack = 6;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Figures {
    double median = 0.0;
    double p95 = 0.0;
};

Figures Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[std::min(samples.size() - 1, samples.size() * 95 / 100)]};
}

/// The resources the build puts beside the game binary (this one lives in bench/), found from the
/// running binary itself, so that it runs from any folder and by any path.
std::filesystem::path ResourceDirectory() {
    return engine::Resources::ExecutableDirectory().parent_path() / "bin" / "resources";
}

int PiecesInPlay() {
    int pieces = 0;
    for (const auto& object : engine::Engine::Get().objects())
        if (object && object->IsAlive() && object->activeInHierarchy() && object->GetComponent<game::CargoBehavior>() &&
            object->transform.position().y > 0.0f && object->transform.position().y < 12.0f)
            ++pieces;
    return pieces;
}

/// A returning player's session in which the first two ports are open, so that the bot can start
/// the level from the start screen as a player would.
void StoreOpenSession(const std::filesystem::path& data) {
    std::string progress;
    for (int world = 0; world < 2; ++world) {
        progress += std::string(world ? "," : "") + "\"" + std::to_string(world) + "\":[";
        for (int level = 0; level < 12; ++level)
            progress += std::string(level ? "," : "") + "{\"worldId\":" + std::to_string(world) + ",\"levelId\":" +
                        std::to_string(level) + ",\"stars\":0,\"unlocked\":true,\"skipped\":false}";
        progress += "]";
    }
    std::filesystem::create_directories(data);
    std::ofstream(data / "playerSession.json") << "{\"privacyPolicyAgreed\":true,\"progress\":{" << progress
                                               << "},\"version\":1}";
}

struct Session {
    std::unique_ptr<game::GameRunner> game;
    std::unique_ptr<engine::WindowedRunner> window;
    double startupMs = 0.0;
};

bool Open(Session& session, const std::filesystem::path& resources, const std::filesystem::path& data) {
    const Clock::time_point start = Clock::now();
    game::App::ResetRegistry();
    game::GameOptions options;
    options.headless = false;
    options.uncapped = true;
    // The same play each run, drawn or not, on a quiet machine or a loaded one.
    options.realTimeFollowsFrames = true;
    options.dataDir = data.string();
    options.resourceDir = resources.string();
    options.autoplay = true;
    options.levels = kLevel;
    session.game = std::make_unique<game::GameRunner>(options);
    session.game->Boot();
    engine::RunnerOptions runnerOptions;
    runnerOptions.audio = false;
    runnerOptions.window.vsync = false;
    session.window = std::make_unique<engine::WindowedRunner>(session.game->engine(), runnerOptions);
    std::string error;
    if (!session.window->Open(&error)) {
        std::printf("render_frame: no window (%s); nothing measured\n", error.c_str());
        return false;
    }
    game::PlatformOverlays::InstallForWindowedGame();
    session.window->Frame(kFrame);
    session.startupMs = Milliseconds(Clock::now() - start);
    return true;
}

void Frame(Session& session) {
    session.window->Frame(kFrame);
    if (session.game->bot()) session.game->bot()->AfterFrame();
}

/// The first frames of play, drawn: from the start screen into the level (the bot starts it at
/// once), where the level's pictures are first read and uploaded and its programs first built.
constexpr int kOpeningFrames = 300;

/// One frame of the opening: its wall time and where it went.
struct OpeningFrame {
    double ms = 0.0;
    engine::RenderCosts costs;
    bool drawn = false;
};

struct Opening {
    Figures frames;
    double longest = 0.0;
    int longestIndex = 0;
    int uploadFrames = 0;
    double longestUpload = 0.0;
    int longestUploadIndex = -1;
    int overGoal = 0;
    std::vector<OpeningFrame> all;
};

/// A frame of the opening should take at most this long.
constexpr double kStallGoalMs = 8.0;

/// What a frame of the opening spent where, on one line: the game's own frame outside drawing
/// (the level's set-up when it starts) and the drawing's parts.
void PrintSplit(int index, const OpeningFrame& frame) {
    const engine::RenderCosts& c = frame.costs;
    const double drawing = c.uiLists + c.pictureReads + c.scene + c.ui + c.present + c.warmUps;
    std::printf("  frame %3d: %7.2f ms = game outside drawing %.2f + UI lists %.2f + pictures read %.2f + scene %.2f "
                "(shadow map %.2f) + UI %.2f + present %.2f + readied ahead %.2f%s\n",
                index, frame.ms, frame.ms - drawing, c.uiLists, c.pictureReads, c.scene, c.shadowMap, c.ui, c.present,
                c.warmUps, frame.drawn ? "" : " (kept)");
    std::printf("             of them: %d programs built %.2f, %d first draws %.2f (the longest %.2f), %d meshes uploaded "
                "%.2f, %d pictures uploaded %.2f; after them %d readied ahead %.2f\n",
                c.programsBuilt, c.programBuilds, c.firstDrawCount, c.firstDraws, c.longestFirstDraw, c.meshesUploaded,
                c.meshUploads, c.picturesUploaded, c.pictureUploads, c.warmedUp, c.warmUps);
}

Opening DrawOpening(Session& session, int& played) {
    const auto* renderer = dynamic_cast<const engine::GlRenderer*>(&session.window->renderSystem().renderer());
    std::vector<double> samples;
    Opening opening;
    engine::RenderSystem& render = session.window->renderSystem();
    for (; played < kOpeningFrames; ++played) {
        const uint64_t uploadsBefore = renderer ? renderer->textures().uploads() : 0;
        const uint64_t drawnBefore = render.framesRendered();
        const Clock::time_point before = Clock::now();
        Frame(session);
        const double ms = Milliseconds(Clock::now() - before);
        samples.push_back(ms);
        opening.all.push_back({ms, render.renderer().costs(), render.framesRendered() != drawnBefore});
        if (ms > opening.longest) opening.longestIndex = played;
        opening.longest = std::max(opening.longest, ms);
        if (ms > kStallGoalMs) ++opening.overGoal;
        if (renderer && renderer->textures().uploads() != uploadsBefore) {
            ++opening.uploadFrames;
            if (ms > opening.longestUpload) opening.longestUploadIndex = played;
            opening.longestUpload = std::max(opening.longestUpload, ms);
        }
    }
    opening.frames = Summarise(samples);
    return opening;
}

/// CPU time of the whole process (the GL driver's threads included), in milliseconds.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// CPU time of the calling thread (the drawing thread: the GL calls, the driver's vertex stage and
/// binning, the present), in milliseconds.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// Page faults of the whole process so far (those served without reading a file).
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/// Process CPU milliseconds and page faults per frame over the last TimeFrames: on a loaded machine
/// the wall time of a frame counts the waits for a core too, its CPU time does not.
double g_cpuPerFrame = 0.0;
double g_threadCpuPerFrame = 0.0;
double g_faultsPerFrame = 0.0;

std::vector<double> TimeFrames(const std::function<void()>& frame) {
    for (int i = 0; i < kWarmFrames; ++i) frame();
    std::vector<double> samples;
    samples.reserve(kMeasuredFrames);
    const double cpuStart = ProcessCpuMilliseconds();
    const double threadCpuStart = ThreadCpuMilliseconds();
    const long faultsStart = PageFaults();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const Clock::time_point before = Clock::now();
        frame();
        samples.push_back(Milliseconds(Clock::now() - before));
    }
    g_cpuPerFrame = (ProcessCpuMilliseconds() - cpuStart) / kMeasuredFrames;
    g_threadCpuPerFrame = (ThreadCpuMilliseconds() - threadCpuStart) / kMeasuredFrames;
    g_faultsPerFrame = static_cast<double>(PageFaults() - faultsStart) / kMeasuredFrames;
    return samples;
}

}  // namespace

/// What the renderer chose for this OpenGL implementation, on one line after "shadows: ".
int Describe() {
    engine::WindowOptions options;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(options, &error);
    if (!window) {
        std::printf("render_frame: no window (%s)\n", error.c_str());
        return 0;
    }
    engine::GlRenderer renderer(engine::Window::shaderDialect());
    const engine::ShadowQuality& quality = renderer.shadowQuality();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    std::printf("renderer: %s\n", name ? name : "unknown");
    std::printf("shadows: %d² map, %d×%d filtered taps; edges %s (on a GPU: 2048², 4×4, 4× multisampling)\n", quality.mapSize,
                quality.tapsPerSide, quality.tapsPerSide,
                renderer.smoothsEdges() ? "smoothed by a pass, no multisampling" : (std::to_string(samples) + "× multisampled").c_str());
    return 0;
}

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("render_frame: no DISPLAY; nothing measured\n");
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--describe") return Describe();
    const std::string screenshot = argc > 2 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    const bool everyStall = argc > 1 && std::string(argv[argc - 1]) == "--opening";
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "qs-bench-render-frame";
    std::filesystem::remove_all(data);
    StoreOpenSession(data);
    Session session;
    if (!Open(session, ResourceDirectory(), data)) return 0;
    std::printf("start-up to the first presented frame: %.1f ms\n", session.startupMs);
    PrintSplit(-1, {session.startupMs, session.window->renderSystem().renderer().costs(), true});

    // The opening is drawn: the start screen, the bot's way into the level, the level's first
    // pictures and programs.
    int played = 0;
    const Opening opening = DrawOpening(session, played);
    std::printf("opening, drawn (%d frames): median %.2f ms, longest %.2f ms; %d frames uploaded pictures, the longest "
                "of them %.2f ms\n",
                kOpeningFrames, opening.frames.median, opening.longest, opening.uploadFrames, opening.longestUpload);
    std::printf("opening, drawn: %d frames over %.0f ms; the longest and its neighbours, split:\n", opening.overGoal, kStallGoalMs);
    for (int i = std::max(0, opening.longestIndex - 2); i <= std::min(kOpeningFrames - 1, opening.longestIndex + 2); ++i)
        PrintSplit(i, opening.all[static_cast<size_t>(i)]);
    if (opening.longestUploadIndex >= 0) {
        std::printf("opening, drawn: the longest frame that uploaded pictures, split:\n");
        PrintSplit(opening.longestUploadIndex, opening.all[static_cast<size_t>(opening.longestUploadIndex)]);
    }
    if (everyStall)
        for (int i = 0; i < kOpeningFrames; ++i)
            if (opening.all[static_cast<size_t>(i)].ms > kStallGoalMs) PrintSplit(i, opening.all[static_cast<size_t>(i)]);

    // Play until the stack is full, then hold the picture still: the same frame, drawn again and again.
    // The way there is not drawn: play does not depend on drawing, and drawn it would take minutes.
    session.window->renderSystem().SetDrawing(false);
    int most = 0;
    for (; played < 60 * 600 && most < kFullStack; ++played) {
        Frame(session);
        most = std::max(most, PiecesInPlay());
    }
    session.window->renderSystem().SetDrawing(true);
    std::printf("pieces in play: %d (level %s, after %d frames)\n", PiecesInPlay(), kLevel, played);
    if (most < kFullStack)
        std::printf("warning: the stack never reached %d pieces (at most %d): the figures are not of a full stack\n",
                    kFullStack, most);
    engine::Time::SetTimeScale(0.0f);
    if (!screenshot.empty()) {
        session.window->renderSystem().RequestScreenshot(screenshot, engine::Time::time());
        Frame(session);
        std::printf("screenshot of the held frame: %s\n", screenshot.c_str());
    }
    const Figures drawn = Summarise(TimeFrames([&] { Frame(session); }));
    std::printf("frame, drawn at 540x960: median %.2f ms, p95 %.2f ms (%.0f fps at the median)\n", drawn.median, drawn.p95,
                1000.0 / drawn.median);
    std::printf("frame, drawn at 540x960: process CPU %.2f ms a frame, of it the drawing thread %.2f ms\n", g_cpuPerFrame,
                g_threadCpuPerFrame);
    std::printf("frame, drawn at 540x960: %.1f page faults a frame\n", g_faultsPerFrame);

    // The same frame without the GL work: the render system lets go of the renderer.
    session.window->renderSystem().Detach();
    const Figures cpu = Summarise(TimeFrames([&] { session.game->engine().Step(kFrame); }));
    std::printf("same frame, CPU outside the GL driver: median %.3f ms, p95 %.3f ms\n", cpu.median, cpu.p95);
    // The held frame runs no physics step; in play the bot drops, pieces fall and the ship rolls.
    engine::Time::SetTimeScale(1.0f);
    const Figures playing = Summarise(TimeFrames([&] {
        session.game->engine().Step(kFrame);
        if (session.game->bot()) session.game->bot()->AfterFrame();
    }));
    std::printf("frames in play, CPU outside the GL driver: median %.3f ms, p95 %.3f ms\n", playing.median, playing.p95);

    session.window.reset();
    session.game.reset();
    game::App::ResetRegistry();
    std::filesystem::remove_all(data);
    return 0;
}
