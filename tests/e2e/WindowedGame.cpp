/*
 * Boots the game with its autoplay bot, puts a window on its engine and steps both by fixed
 * frames. The constructor goes from game to window to overlays, and the overlays are installed
 * only if the window opened. RunUntil and Screenshot give the bot its turn after each frame, so
 * taking a picture also moves the game on by 1/60 s.
 */
#include "tests/e2e/WindowedGame.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "game/app/App.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/services/overlays/PlatformOverlays.h"

namespace testing_support {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

WindowedGame::WindowedGame(const std::string& levels) {
    game::App::ResetRegistry();
    game::GameOptions options;
    options.headless = false;
    options.dataDir = _data.str();
    options.resourceDir = QS_RESOURCE_DIR;
    options.autoplay = true;
    options.levels = levels;
    _game = std::make_unique<game::GameRunner>(options);
    _game->Boot();
    engine::RunnerOptions runnerOptions;
    runnerOptions.audio = false;
    runnerOptions.devGui = false;
    runnerOptions.quitAfterScreenshot = false;
    runnerOptions.window.width = options.windowWidth;
    runnerOptions.window.height = options.windowHeight;
    _window = std::make_unique<engine::WindowedRunner>(_game->engine(), runnerOptions);
    _open = _window->Open(&_error);
    if (_open) game::PlatformOverlays::InstallForWindowedGame();
}

WindowedGame::~WindowedGame() {
    // The window was built on the game's engine, so it is released before the game that owns that
    // engine.
    _window.reset();
    _game.reset();
    game::App::ResetRegistry();
}

void WindowedGame::RunUntil(double seconds) {
    // A quit request ends the loop early, so game time may still be short of `seconds` on return.
    while (engine::Time::time() < seconds && !_game->engine().quitRequested()) {
        _window->Frame(kFrame);
        if (_game->bot()) _game->bot()->AfterFrame();
    }
}

const engine::Picture& WindowedGame::Screenshot() {
    engine::RenderSystem& render = _window->renderSystem();
    const auto file = std::filesystem::path(_data.path()) / "frame.png";
    render.RequestScreenshot(file, 0.0);
    _window->Frame(kFrame);
    if (_game->bot()) _game->bot()->AfterFrame();
    return render.lastScreenshot();
}

}  // namespace testing_support
