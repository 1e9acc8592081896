#include "game/app/GameRunner.h"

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
    _engine->Quit();
    GameServicesGlue::Uninstall();  // before the engine, which owns their completion queue
    if (_bot) _bot->Finish();
    if (engine::Settings::IsOpen()) engine::Settings::Close();
}

int GameRunner::Run() {
    if (_options.headless) return RunHeadless();
    engine::Log::Error("The windowed game is not built yet; run with --headless");
    return 1;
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
