#include "game/app/GameRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneComponents.h"
#include "engine/services/Application.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Settings.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAssets.h"
#include "engine/window/SteadyRealTimeSource.h"
#include "engine/window/WindowedRunner.h"
#include "game/GameVersion.h"
#include "game/app/App.h"
#include "game/app/GameServicesGlue.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/cargo/CargoComponents.h"
#include "game/scenes/GameScenes.h"

namespace game {

GameRunner::GameRunner(GameOptions options) : _options(std::move(options)) {}

GameRunner::~GameRunner() {
    if (_engine) Quit();
}

void GameRunner::PrepareServices() {
    const std::filesystem::path dataDir =
        _options.dataDir.empty() ? engine::Application::DefaultDataDirectory() : std::filesystem::path(_options.dataDir);
    std::string error;
    if (!engine::FileSystem::CreateDirectories(dataDir, &error))
        throw std::runtime_error("the data folder cannot be made: " + error);
    engine::Application::SetDataDirectory(dataDir);
    engine::Application::SetVersion(GameVersion());
    engine::Resources::SetRoot(_options.resourceDir.empty() ? engine::Resources::DefaultRoot()
                                                            : std::filesystem::path(_options.resourceDir));
    engine::UiAssets::SetResourceRoot(engine::Resources::root().string());
    engine::Settings::Open(dataDir);
    App::ResetRegistry();
}

void GameRunner::Boot() {
    PrepareServices();
    engine::EngineConfig config;
    config.frameTime = 1.0f / static_cast<float>(_options.fps);
    config.seed = _options.seed;
    config.screenWidth = _options.windowWidth;
    config.screenHeight = _options.windowHeight;
    // Headless, real time follows the frames so that a run repeats exactly.
    if (!_options.headless) config.realTime = std::make_shared<engine::SteadyRealTimeSource>();
    _engine = std::make_unique<engine::Engine>(config);
    AddEngineSystems();
    GameServicesGlue::InstallLocal(*_engine, GameServicesGlue::ConfigFrom(_options));
    RegisterGameScenes(_engine->scenes());
    _engine->scenes().LoadSceneAdditive(kBootstrapScene);
}

void GameRunner::AddEngineSystems() {
    engine::RegisterSceneComponents();
    engine::RegisterPhysicsComponents();
    RegisterCargoComponents();
    _engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::EventSystem::Install(*_engine);
    _engine->AddSystem(std::make_unique<engine::TweenSystem>());
    if (_options.autoplay) _bot = std::make_unique<AutoplayBot>(AutoplayBot::SettingsFrom(_options));
}

void GameRunner::Step() {
    _engine->Step();
    if (_bot) _bot->AfterFrame();
}

void GameRunner::Quit() {
    if (_quitDone || !_engine) return;
    _quitDone = true;
    _engine->Quit();
    GameServicesGlue::Uninstall();  // before the engine, which owns their completion queue
    if (_bot) _bot->Finish();
    if (engine::Settings::IsOpen()) engine::Settings::Close();
}

int GameRunner::Run() { return _options.headless ? RunHeadless() : RunWindowed(); }

int GameRunner::RunWindowed() {
    engine::RunnerOptions runnerOptions;
    runnerOptions.window.width = _options.windowWidth;
    runnerOptions.window.height = _options.windowHeight;
    runnerOptions.window.vsync = !_options.uncapped;
    runnerOptions.screenshotPath = _options.screenshotFile;
    runnerOptions.screenshotAt = _options.screenshotAt;
    runnerOptions.dataDirectory = engine::Application::dataDirectory();
    engine::WindowedRunner runner(*_engine, runnerOptions);
    std::string why;
    if (!runner.Open(&why)) {
        std::fprintf(stderr, "quaystack: cannot open the game window (%s); to play without one: quaystack --headless --autoplay\n",
                     why.c_str());
        Quit();
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    float delta = 1.0f / 60.0f;
    while (!_engine->quitRequested() && !(_bot && _bot->finished())) {
        runner.Frame(delta);
        if (_bot) _bot->AfterFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) is not caught up: at most 0.1 s per frame.
        delta = std::clamp(static_cast<float>((now - last) / frequency), 0.0f, 0.1f);
        last = now;
    }
    Quit();
    return 0;
}

int GameRunner::RunHeadless() {
    for (int64_t frame = 0; _options.frames < 0 || frame < _options.frames; ++frame) {
        Step();
        if (_engine->quitRequested() || (_bot && _bot->finished())) break;
    }
    Quit();
    return 0;
}

}  // namespace game
