#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "game/app/GameOptions.h"
#include "game/autoplay/AttemptRecord.h"

namespace engine {
class Engine;
class WindowedRunner;
}

namespace game {

class AutoplayBot;
class RunRecorder;
class RunReplayer;

/// Boots the engine with the game's systems and scenes, runs the frame loop the options ask for
/// (windowed or headless) and shuts down cleanly, running the application-quit hooks.
class GameRunner {
public:
    /// The data folder's name under the desktop's per-user data folder (without --data-dir).
    static constexpr const char* kDataFolderName = "QuayStack";
    /// The installed game's folder under <prefix>/share (its resources are in "resources" there).
    static constexpr const char* kInstalledName = "quaystack";

    explicit GameRunner(GameOptions options);
    ~GameRunner();

    /// Creates the engine, its systems and the bootstrap scene. Throws on a start-up failure.
    void Boot();
    /// Runs until the game quits, the frame budget is spent, the recording is played or a quit
    /// signal arrives; returns the process exit code.
    int Run();
    /// Opens the game window; false (with the reason on stderr, the quit hooks run) without one.
    /// Then windowedRunner()'s Tick is the frame, driven by RunWindowed or by a browser's main loop.
    bool OpenWindow();
    /// The open window's loop; null before OpenWindow and after the desktop loop ends.
    engine::WindowedRunner* windowedRunner() const { return _windowedRunner.get(); }
    /// One frame (tests and the harness); in a replay, the recording's next frame.
    void Step();
    /// Runs the quit hooks once.
    void Quit();
    /// Saves what Quit saves (the suspend hooks, the settings, the recording) and plays on: for a
    /// page that is hidden or left, which may end without another call. Nothing after Quit.
    void Suspend();

    engine::Engine& engine() { return *_engine; }
    /// The bot, with --autoplay; else null.
    AutoplayBot* bot() const { return _bot.get(); }
    const GameOptions& options() const { return _options; }

private:
    /// Data folder, resources, version and settings, from the options.
    void PrepareServices();
    int RunHeadless();
    /// The game window until it closes (or the bot or a screenshot ends the run): the desktop's driver.
    int RunWindowed();
    /// The game's part of a windowed frame: the bot and the recorder; the bot's end ends the run.
    void AfterWindowedFrame();
    /// Physics, UI events and tweens, and the component names prefabs use.
    void AddEngineSystems();

    std::filesystem::path DataDirectory() const;
    /// A bot run without --data-dir never touches the player's own progress: a fresh folder of its
    /// own, removed when the runner goes.
    void UseThrowawayDataDirectory();
    /// After the bot's run: 64 when --levels named levels the game lacks, 1 when listed levels were
    /// locked, else 0; the reason goes to stderr.
    int BotExitCode() const;
    /// The game asked to quit, or a quit signal arrived.
    bool QuitWanted() const;
    /// After the last quit: ends the recording and gives the exit code: the signal's, else `runCode`
    /// when it is not clean, else whether the progress was saved and a replay reached its recording's end.
    int EndOfRunCode(int runCode);
    /// --repeat: after the bot's campaign, the game again on a fresh session; false after the last.
    bool StartNextRound();
    /// --repeat: the report of every round's attempts, in one file.
    void WriteRoundsReport() const;

    GameOptions _options;
    std::filesystem::path _throwawayDataDir;  // removed by the destructor
    std::unique_ptr<RunReplayer> _replayer;  // with --replay; before the engine, whose clock reads it
    std::unique_ptr<RunRecorder> _recorder;  // with --record
    int _round = 0;
    std::vector<AttemptRecord> _earlierRounds;
    std::unique_ptr<engine::Engine> _engine;
    bool _quitDone = false;
    bool _saveFailed = false;
    std::filesystem::path _ownedDataDir;  // a replay's own folder, removed with the runner
    std::unique_ptr<AutoplayBot> _bot;  // with --autoplay
    std::unique_ptr<engine::WindowedRunner> _windowedRunner;  // while the window is open
};

}  // namespace game
