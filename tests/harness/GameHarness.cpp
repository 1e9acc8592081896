#include "tests/harness/GameHarness.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/app/App.h"
#include "game/app/GameRunner.h"
#include "game/level/LevelManager.h"
#include "game/scenes/GameScenes.h"

namespace testing_support {

GameHarness::GameHarness(const Config& config) : _fps(config.fps) {
    game::App::ResetRegistry();
    if (!config.session.empty()) std::ofstream(_dataDir.path() / "playerSession.json") << config.session;
    game::GameOptions options;
    options.headless = true;
    options.dataDir = _dataDir.str();
    options.resourceDir = config.resourceDir;
    options.fps = config.fps;
    options.autoplay = config.autoplay;
    options.levels = config.levels;
    options.maxLevels = config.maxLevels;
    options.autoplayNoise = config.autoplayNoise;
    options.seed = config.seed;
    options.traceFile = config.traceFile;
    options.reportFile = config.reportFile;
    options.debug = config.debug;
    _runner = std::make_unique<game::GameRunner>(options);
    _runner->Boot();
    // App loads the additive scenes in its start step, on the first frame: still time to swap one.
    if (!config.withInterface) _runner->engine().scenes().RegisterBuilder(game::kUiScene, [](engine::Scene&) {});
}

GameHarness::~GameHarness() {
    _runner.reset();
    game::App::ResetRegistry();
}

void GameHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) _runner->Step();
}

void GameHarness::Seconds(double seconds) { Frames(static_cast<int>(seconds * _fps + 0.5)); }

void GameHarness::Press(const engine::Vec2& screenPoint) {
    auto& input = engine::Engine::Get().input();
    input.QueuePress(screenPoint);
    input.QueueRelease(screenPoint);
}

void GameHarness::PressOutsideControls() {
    Press({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f});
}

void GameHarness::Touch(const engine::Vec2& screenPoint, int fingerId) {
    auto& input = engine::Engine::Get().input();
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::TouchDown;
    down.position = screenPoint;
    down.fingerId = fingerId;
    input.Queue(down);
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::TouchUp;
    input.Queue(up);
}

void GameHarness::Back() { engine::Engine::Get().input().QueueKey(engine::Key::Back); }

game::LevelManager* GameHarness::level() const { return game::App::levelManager.Get(); }

}  // namespace testing_support
