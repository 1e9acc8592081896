#include "engine/window/WindowedRunner.h"

#include <SDL2/SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/DeferredAudioBackend.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/window/DevGui.h"
#include "engine/window/FramePacer.h"
#include "engine/window/ProcessAge.h"
#include "engine/window/SdlInput.h"

namespace engine {

namespace {

/// The world's text takes the UI's font unless another is configured: one atlas (and its texture)
/// for both, where two held the same glyphs.
std::shared_ptr<Font> LoadWorldFont(const std::filesystem::path& configured) {
    try {
        if (configured.empty()) return UiAssets::DefaultFont();
        return Font::LoadFile(configured.string(), "world");
    } catch (const std::exception& error) {
        Log::Warning(std::string("Renderer: no font for world text (") + error.what() + ")");
        return nullptr;
    }
}

}  // namespace

WindowedRunner::WindowedRunner(Engine& engine, RunnerOptions options) : _engine(engine), _options(std::move(options)) {}

WindowedRunner::~WindowedRunner() {
    // GL objects go while the context lives; the engine keeps a render system that draws nothing.
    if (_renderSystem) _renderSystem->Detach();
    _devGui.reset();
    if (_audio) AudioBackend::Install(nullptr);
    _audio.reset();
    _window.reset();
}

bool WindowedRunner::Open(std::string* error) {
#if defined(__GLIBC__)
    // Pictures are read, uploaded and let go: with the threshold fixed, their buffers go back to
    // the system when freed (glibc would raise it after the first such free and keep them).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    _window = Window::Open(_options.window, error);
    if (!_window) return false;
    auto renderer = std::make_unique<GlRenderer>(Window::shaderDialect());
    renderer->SetWorldFont(LoadWorldFont(_options.worldFont));
    _renderSystem = _engine.AddSystem(std::make_unique<RenderSystem>(std::move(renderer), _window.get()));
    _renderSystem->SetUiSource([this](int, int, std::vector<const UiDrawList*>& lists) {
        UiDrawListBuilder::Build(_uiLists);
        for (const UiDrawList& list : _uiLists) lists.push_back(&list);
    });
    _input = std::make_unique<SdlInput>(_window->pointWidth(), _window->pointHeight(), _window->pixelWidth(), _window->pixelHeight());
    if (_options.devGui) {
        _devGui = std::make_unique<DevGui>(*_window);
        _renderSystem->AddOverlay([this](int, int) { _devGui->Draw(); }, [this](int, int) { return _devGui->Prepare(); });
    }
    if (_options.audio) {
        _audio = std::make_unique<DeferredAudioBackend>([] { return std::unique_ptr<AudioBackend>(MixerAudioBackend::Open()); });
        AudioBackend::Install(_audio.get());
    }
    OnResized();
    if (!_options.screenshotPath.empty()) _renderSystem->RequestScreenshot(_options.screenshotPath, _options.screenshotAt);
    if (_options.pace) _pacer = std::make_unique<FramePacer>(FramePacer::IntervalFor(_window->refreshRate()));
    return true;
}

int WindowedRunner::Run() {
    while (Tick()) PaceFrame();
    return 0;
}

bool WindowedRunner::Tick() {
    if (_stopped) return false;
    if (_engine.quitRequested()) {
        Stop();
        return false;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = _lastTickCounter == 0 ? 1.0 / 60.0
                                                 : static_cast<double>(now - _lastTickCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastTickCounter = now;
    Frame(std::clamp(static_cast<float>(seconds), 0.0f, _options.maxFrameTime));
    if (_options.afterFrame) _options.afterFrame();
    // SIGINT and SIGTERM end the window's run as closing it does.
    if (QuitSignals::Received() != 0) _engine.RequestQuit();
    if (!_engine.quitRequested()) return true;
    Stop();
    return false;
}

void WindowedRunner::TickCallback(void* runner) {
    const bool running = static_cast<WindowedRunner*>(runner)->Tick();
#if defined(__EMSCRIPTEN__)
    // The page's loop ends with the game's; the last frame stays on the canvas.
    if (!running) emscripten_cancel_main_loop();
#else
    (void)running;
#endif
}

void WindowedRunner::Stop() {
    if (_stopped) return;
    _stopped = true;
    Log::Info("Window: " + std::to_string(_renderSystem->framesRendered()) + " frames presented, " +
              std::to_string(_renderSystem->framesKept()) + " kept the picture shown");
    _engine.Quit();
    if (_options.onStop) _options.onStop();
}

void WindowedRunner::Frame(float deltaSeconds) {
    // After the first present, before the second frame; a run that ends with its first frame
    // (a screenshot) never opens the device.
    if (_audio && !_audio->opened() && _renderSystem->framesRendered() > 0) _audio->Open();
    PumpEvents();
    FollowWindowSize();
    _engine.Step(deltaSeconds);
    if (!_firstFrameReported && _renderSystem->framesRendered() > 0) ReportFirstFrame();
    if (_options.quitAfterScreenshot && !_options.screenshotPath.empty() && _renderSystem->screenshotTaken())
        _engine.RequestQuit();
}

void WindowedRunner::ReportFirstFrame() {
    _firstFrameReported = true;
    char line[96];
    // The frame may have been followed by writing its screenshot: counted back to its present.
    const double sincePresent = std::chrono::duration<double>(std::chrono::steady_clock::now() - _renderSystem->firstPresentedAt()).count();
    if (const std::optional<double> age = ProcessAge::Seconds())
        std::snprintf(line, sizeof line, "Window: first frame presented %.0f ms after the process started", (*age - sincePresent) * 1000.0);
    else
        std::snprintf(line, sizeof line, "Window: first frame presented");
    Log::Info(line);
}

void WindowedRunner::PaceFrame() {
    if (!_pacer) return;
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = _pacer->WaitAfterFrame(now);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void WindowedRunner::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void WindowedRunner::Handle(const SDL_Event& event) {
    if (_devGui) _devGui->ProcessEvent(event);
    if (event.type == SDL_QUIT) {
        _engine.RequestQuit();
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) _engine.RequestQuit();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) OnResized();
        // The window's picture may be lost while hidden or covered: the next frame draws it again.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            _renderSystem->Redraw();
        return;
    }
    auto input = _input->Translate(event);
    if (!input) return;
    const bool pointer = input->type == InputEvent::Type::PointerDown || input->type == InputEvent::Type::PointerUp ||
                         input->type == InputEvent::Type::PointerMove;
    // A press on a developer window is the developer window's (a release still goes through).
    if (pointer && input->type == InputEvent::Type::PointerDown && _devGui && _devGui->wantsPointer()) return;
    if (input->type == InputEvent::Type::KeyDown) {
        if (input->key == Key::F11) _window->ToggleFullscreen();
        if (input->key == Key::F12) SaveF12Screenshot();
    }
    _engine.input().Queue(*input);
}

void WindowedRunner::FollowWindowSize() {
    // Leaving full screen does not always raise a size event (X11 without a window manager, some
    // window managers): the drawable size is asked each frame, which costs next to nothing.
    if (_window->pixelWidth() != _engine.screenWidth() || _window->pixelHeight() != _engine.screenHeight()) OnResized();
}

void WindowedRunner::OnResized() {
    _engine.SetScreenSize(_window->pixelWidth(), _window->pixelHeight());
    _input->Resize(_window->pointWidth(), _window->pointHeight(), _window->pixelWidth(), _window->pixelHeight());
}

void WindowedRunner::SaveF12Screenshot() {
    if (_options.dataDirectory.empty()) return;
    const auto path = _options.dataDirectory / ("screenshot-" + std::to_string(++_f12Count) + ".png");
    // Once F12 is used, the game goes on after the command-line screenshot too.
    _options.quitAfterScreenshot = false;
    _renderSystem->RequestScreenshot(path, Time::time());
}

}  // namespace engine
