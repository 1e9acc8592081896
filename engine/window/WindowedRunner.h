#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiDrawList.h"
#include "engine/window/Window.h"

union SDL_Event;

namespace engine {

class Engine;
class DevGui;
class FramePacer;
class DeferredAudioBackend;
class RenderSystem;
class SdlInput;

struct RunnerOptions {
    WindowOptions window;
    /// With a path: the frame at game time `screenshotAt` seconds is written there as a PNG.
    std::filesystem::path screenshotPath;
    double screenshotAt = 0.0;
    /// Quit once that screenshot is written.
    bool quitAfterScreenshot = true;
    /// F12 writes "screenshot-<frame>.png" here (no F12 screenshots when empty).
    std::filesystem::path dataDirectory;
    /// World-text font; empty: the resource "Fonts/Comfortaa-Bold.ttf".
    std::filesystem::path worldFont;
    bool audio = true;
    bool devGui = true;
    /// Longest frame the engine is stepped by (seconds); a stall beyond it is not caught up.
    float maxFrameTime = 0.1f;
    /// The loop sleeps when a frame comes back before the display's interval (FramePacer): a swap
    /// that does not wait for the display (a virtual X server, a hidden window) would spin a core.
    bool pace = true;
    /// Runs after every frame of the loop (the game's own per-frame work); it may request quit.
    std::function<void()> afterFrame;
    /// Runs once when the loop ends, after Engine::Quit (the game's quit hooks; a browser's driver
    /// also cancels its main loop here).
    std::function<void()> onStop;
};

/// The windowed game loop. Open makes the window, the OpenGL renderer (as the engine's
/// RenderSystem, drawing the UI toolkit's canvases over the scene), the developer GUI and the audio.
/// Tick is the loop's one frame: it pumps SDL events into Engine::input().Queue, steps the engine by
/// the measured frame time (the engine draws and presents in its render step), takes screenshots
/// and runs `afterFrame`. Two drivers call it: Run, the desktop's loop, which paces after each Tick
/// (PaceFrame), and a browser's main loop through TickCallback, which the browser paces itself and
/// which must never sleep. A closed window requests quit; once quit is requested the loop stops: Engine::Quit
/// (the application-quit hooks), then `onStop`.
///
/// F11 toggles fullscreen and F12 saves a screenshot; both keys still reach the game too.
class WindowedRunner {
public:
    WindowedRunner(Engine& engine, RunnerOptions options);
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;

    /// False, with the reason in `error`, when there is no display or no OpenGL 3.3.
    bool Open(std::string* error = nullptr);
    /// The desktop's driver: Tick until it returns false. Returns the process exit code (0).
    int Run();
    /// One frame of the loop, stepped by the time since the last Tick (1/60 s for the first, at
    /// most `maxFrameTime`). False once quit is requested: the loop has stopped, later calls do nothing.
    bool Tick();
    /// A browser's driver: the per-frame function for `emscripten_set_main_loop_arg`, with the
    /// WindowedRunner as its argument.
    static void TickCallback(void* runner);
    /// Ends the loop once: Engine::Quit, then `onStop`.
    void Stop();
    bool stopped() const { return _stopped; }
    /// One frame stepped by `deltaSeconds` (tests pass a fixed step for a deterministic picture);
    /// `afterFrame` does not run.
    void Frame(float deltaSeconds);
    /// Reads every pending SDL event; input goes to the engine's queue.
    void PumpEvents();
    /// The loop's wait after a frame: sleeps the rest of the display's interval when the frame
    /// came back early; nothing when pacing is off or the frame used its interval.
    void PaceFrame();

    Window& window() { return *_window; }
    RenderSystem& renderSystem() { return *_renderSystem; }

private:
    void Handle(const SDL_Event& event);
    void OnResized();
    /// Lays the game out again when the window's drawable size differs from the engine's screen.
    void FollowWindowSize();
    void SaveF12Screenshot();
    /// Logs, once, how long after the process started the first frame was shown.
    void ReportFirstFrame();

    Engine& _engine;
    RunnerOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<DevGui> _devGui;
    /// The sound device opens once the first frame is shown: its opening is not on the first frame's way.
    std::unique_ptr<DeferredAudioBackend> _audio;
    RenderSystem* _renderSystem = nullptr;  // owned by the engine
    std::vector<UiDrawList> _uiLists;  // this frame's canvases, buffers kept between frames
    int _f12Count = 0;
    std::unique_ptr<FramePacer> _pacer;  // with `pace`, made by Open for the window's display
    uint64_t _lastTickCounter = 0;  // SDL performance counter at the last Tick; 0 before the first
    bool _stopped = false;
    bool _firstFrameReported = false;
};

}  // namespace engine
