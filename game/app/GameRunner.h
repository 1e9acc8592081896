#pragma once
#include <memory>

#include "game/app/GameOptions.h"

namespace engine {
class Engine;
}

namespace game {

class AutoplayBot;

/// Boots the engine with the game's systems and scenes, runs the frame loop the options ask for
/// (windowed or headless) and shuts down cleanly, running the application-quit hooks.
class GameRunner {
public:
    explicit GameRunner(GameOptions options);
    ~GameRunner();

    /// Creates the engine, its systems and the bootstrap scene. Throws on a start-up failure.
    void Boot();
    /// Runs until the game quits or the frame budget is spent; returns the process exit code.
    int Run();
    /// One frame (tests and the harness).
    void Step();
    /// Runs the quit hooks once.
    void Quit();

    engine::Engine& engine() { return *_engine; }
    /// The bot, with --autoplay; else null.
    AutoplayBot* bot() const { return _bot.get(); }
    const GameOptions& options() const { return _options; }

private:
    /// Data folder, resources, version and settings, from the options.
    void PrepareServices();
    int RunHeadless();
    /// The game window until it closes (or the bot or a screenshot ends the run).
    int RunWindowed();
    /// Physics, UI events and tweens, and the component names prefabs use.
    void AddEngineSystems();

    GameOptions _options;
    std::unique_ptr<engine::Engine> _engine;
    bool _quitDone = false;
    std::unique_ptr<AutoplayBot> _bot;  // with --autoplay
};

}  // namespace game
