/*
 * Drives one run of the game from options to exit code. The constructor settles the trace, the
 * replay and the data folder; Boot then readies the services and builds the engine, and Run loops
 * over frames, headless or in a window, before turning the result into an exit code. Boot has to
 * come before Run, Step and OpenWindow, which dereference the engine. Quit is guarded by _quitDone
 * and records whether saving failed, which the exit code depends on. With --repeat the headless
 * loop calls Boot again on the same runner, so _round marks off the work that belongs to the first
 * boot.
 */
#include "game/app/GameRunner.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <stdlib.h>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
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
#include "game/app/ExitCodes.h"
#include "game/app/GameServicesGlue.h"
#include "game/app/SessionFile.h"
#include "game/app/RunRecorder.h"
#include "game/app/RunReplayer.h"
#include "game/app/RunTrace.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/cargo/CargoComponents.h"
#include "game/scenes/GameScenes.h"
#include "game/services/overlays/PlatformOverlays.h"

namespace game {

GameRunner::GameRunner(GameOptions options) : _options(std::move(options)) {
    std::string error;
    if (!_options.traceFile.empty() && !RunTrace::Open(_options.traceFile, &error))
        throw std::runtime_error("the trace cannot be written: " + error);
    if (_options.replayFile.empty()) {
        // A player's run with an empty dataDir stays on the default per-user folder; a bot's run
        // gets a throwaway one. The return below keeps everything after it to replays.
        if (_options.autoplay && _options.dataDir.empty()) UseThrowawayDataDirectory();
        return;
    }
    _replayer = std::make_unique<RunReplayer>(_options.replayFile);
    // Comes before the dataDir test and before Boot reads the options, so whatever the replayer
    // sets in them counts for both.
    _replayer->ApplyTo(_options);
    // A replay never plays over the player's own session: without --data-dir it gets a fresh
    // private folder of its own, which goes with the run.
    if (_options.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quaystack-replay-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so the string must be writable, and afterwards it
        // holds the real path.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("the replay cannot make its data folder: " + pattern);
        _options.dataDir = pattern;
        // Set only for a folder made here. The destructor deletes by this field and not by
        // dataDir, so a folder given by the caller is never removed.
        _ownedDataDir = pattern;
    }
}

// The order matters: Quit needs a live engine and may still write into the data folder, so the
// folders are deleted last. Without a booted engine there is nothing to quit, and after an earlier
// Quit the call returns at once.
GameRunner::~GameRunner() {
    if (_engine) Quit();
    if (!_options.traceFile.empty()) RunTrace::Close();
    _windowedRunner.reset();  // before the engine, which owns its render system
    _engine.reset();
    // The error_code overloads report a failed removal instead of throwing, which would end the
    // process from a destructor. A folder that cannot be removed stays behind.
    std::error_code ignored;
    if (!_ownedDataDir.empty()) std::filesystem::remove_all(_ownedDataDir, ignored);
    if (_throwawayDataDir.empty()) return;
    std::filesystem::remove_all(_throwawayDataDir, ignored);
}

void GameRunner::UseThrowawayDataDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quaystack-bot-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no throwaway data folder can be made in " + pattern);
    _throwawayDataDir = pattern;
    _options.dataDir = pattern;
    engine::Log::Info("autoplay: playing on the throwaway data folder " + pattern + " (--data-dir keeps a bot's progress)");
}

std::filesystem::path GameRunner::DataDirectory() const {
    return _options.dataDir.empty() ? engine::Application::DefaultDataDirectory(kDataFolderName) : std::filesystem::path(_options.dataDir);
}

void GameRunner::PrepareServices() {
    const std::filesystem::path dataDir = DataDirectory();
    std::string error;
    if (!engine::FileSystem::CreateDirectories(dataDir, &error))
        throw std::runtime_error("the data folder cannot be made: " + error);
    // The first boot only: a later round starts on a fresh session in both runs.
    // Temporary files of atomic writes that a killed run left behind (the cloud stand-in's too).
    if (_round == 0) {
        engine::FileSystem::RemoveLeftoverTemporaries(dataDir);
        if (!_options.cloudDir.empty()) engine::FileSystem::RemoveLeftoverTemporaries(_options.cloudDir);
    }
    // The replayer prepares the folder before the recorder is built, because the recorder's
    // constructor reads the session and settings files for its header. Both come before
    // Settings::Open and the game's start, so the header holds the state the run began with.
    if (_round == 0 && _replayer) _replayer->PrepareDataDirectory(dataDir);
    if (_round == 0 && !_options.recordFile.empty())
        _recorder = std::make_unique<RunRecorder>(_options.recordFile, _options, dataDir);
    // ConfigFrom and OpenWindow read this folder back from Application, so it must be set before
    // either runs.
    engine::Application::SetDataDirectory(dataDir);
    engine::Application::SetVersion(GameVersion());
    engine::Resources::SetRoot(_options.resourceDir.empty() ? engine::Resources::DefaultRoot(kInstalledName)
                                                            : std::filesystem::path(_options.resourceDir));
    engine::UiAssets::SetResourceRoot(engine::Resources::root().string());
    engine::Settings::Open(dataDir);
    App::ResetRegistry();
}

void GameRunner::Boot() {
    PrepareServices();
    engine::EngineConfig config;
    // Seconds per frame: 50 fps gives 0.02.
    config.frameTime = 1.0f / static_cast<float>(_options.fps);
    config.seed = _options.seed;
    config.screenWidth = _options.windowWidth;
    config.screenHeight = _options.windowHeight;
    // Headless, real time follows the frames so that a run repeats exactly.
    if (!_options.headless && !_options.realTimeFollowsFrames) config.realTime = std::make_shared<engine::SteadyRealTimeSource>();
    // Placed after the choice above so that a replay's clock wins in a window too. It is asked for
    // again for each engine, since a later round builds a new one.
    if (_replayer) config.realTime = _replayer->RealTimeForNewEngine();
    _engine = std::make_unique<engine::Engine>(config);
    // Headless, nothing draws: sprites bring their sizes for the layout, not their pixels.
    engine::UiAssets::SetPixelsNeeded(!_options.headless);
    engine::UiAssets::SetPixelsDeferred(!_options.headless);
    AddEngineSystems();
    GameServicesGlue::InstallLocal(*_engine, GameServicesGlue::ConfigFrom(_options));
    GameSceneOptions scenes;
    scenes.debugTools = _options.debug;
    RegisterGameScenes(_engine->scenes(), scenes);
    // Loaded last: component types, engine systems, game services and the scene list are all in
    // place by now.
    _engine->scenes().LoadSceneAdditive(kBootstrapScene);
}

void GameRunner::AddEngineSystems() {
    engine::RegisterSceneComponents();
    engine::RegisterPhysicsComponents();
    RegisterCargoComponents();
    _engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::EventSystem::Install(*_engine);
    _engine->AddSystem(std::make_unique<engine::TweenSystem>());
    // Without --autoplay _bot stays null, which is why its users test it first.
    if (!_options.autoplay) return;
    AutoplayBot::Settings settings = AutoplayBot::SettingsFrom(_options);
    // In a replay the recorded presses play; the bot only follows the run and reports it.
    settings.observeOnly = _replayer != nullptr;
    if (_options.repeat > 1) settings.reportFile.clear();  // one report of all rounds, at the end
    _bot = std::make_unique<AutoplayBot>(settings);
}

void GameRunner::Step() {
    if (!_replayer) {
        _engine->Step();
    } else if (const std::optional<float> delta = _replayer->BeginFrame(*_engine)) {
        // A replayed frame advances by the recorded delta, not by the engine's fixed frame time,
        // so uneven windowed frames are repeated as they were.
        _engine->Step(*delta);
    } else {
        // The recording has no further frame. Returning here skips the bot and the recorder, since
        // no engine frame ran for them to follow.
        _engine->RequestQuit();
        return;
    }
    if (_bot) _bot->AfterFrame();
    if (_recorder) _recorder->AfterFrame(*_engine);
}

void GameRunner::Quit() {
    if (_quitDone || !_engine) return;
    // Set before the hooks run, so a call to Quit from inside one returns at once. StartNextRound
    // clears it for the next engine.
    _quitDone = true;
    _engine->Quit();
    GameServicesGlue::Uninstall();  // before the engine, which owns their completion queue
    if (_bot) _bot->Finish();
    if (engine::Settings::IsOpen()) engine::Settings::Close();
    if (_recorder) _recorder->Flush();
    // Once true it stays true: a failed save in an early round still decides the exit code when
    // later rounds save well.
    _saveFailed = _saveFailed || SessionFile::saveFailed();
}

// Leaves _quitDone alone and keeps the services and the bot going, so a later Quit still does its
// full work.
void GameRunner::Suspend() {
    if (_quitDone || !_engine) return;
    _engine->Suspend();
    if (engine::Settings::IsOpen()) engine::Settings::Save();
    if (_recorder) _recorder->Flush();
    _saveFailed = _saveFailed || SessionFile::saveFailed();
}

bool GameRunner::QuitWanted() const { return _engine->quitRequested() || engine::QuitSignals::Received() != 0; }

int GameRunner::Run() {
    // The headless loop looks for a signal after each step, through QuitWanted, so the frame in
    // progress completes and the normal quit follows.
    engine::QuitSignals::Install();
    return EndOfRunCode(_options.headless ? RunHeadless() : RunWindowed());
}

// The first matching cause wins: a signal, then the run's own failure, then lost progress, then a
// replay that ended differently. A replay whose save failed is thus reported as unsaved, not as
// different.
int GameRunner::EndOfRunCode(int runCode) {
    const std::filesystem::path dataDir = DataDirectory();
    // Done ahead of all the returns, so a run ended by a signal or a failure still gets its
    // closing line.
    if (_recorder) _recorder->Finish(dataDir);
    if (const int signal = engine::QuitSignals::Received()) {
        engine::Log::Info("Quit on signal " + std::to_string(signal) + " after the normal quit");
        // The signal number is added to the base, so signal 15 gives kQuitBySignal + 15 and the
        // caller can tell signals apart.
        return exit_codes::kQuitBySignal + signal;
    }
    if (runCode != exit_codes::kClean) return runCode;
    if (_saveFailed) {
        std::fprintf(stderr, "quaystack: the progress of this run could not be saved (see the warnings above)\n");
        return exit_codes::kProgressNotSaved;
    }
    if (_replayer) {
        if (const std::optional<std::string> difference = _replayer->OutcomeDifference(dataDir)) {
            std::fprintf(stderr, "quaystack: the replay's outcome differs from the recorded run's: %s\n", difference->c_str());
            return exit_codes::kReplayDiffers;
        }
    }
    return 0;
}

bool GameRunner::OpenWindow() {
    engine::RunnerOptions runnerOptions;
    runnerOptions.window.width = _options.windowWidth;
    runnerOptions.window.height = _options.windowHeight;
    runnerOptions.window.vsync = !_options.uncapped;
    // An uncapped run turns off both vsync and the runner's own pacing.
    runnerOptions.pace = !_options.uncapped;
    runnerOptions.window.title = "Quay Stack";
    runnerOptions.screenshotPath = _options.screenshotFile;
    runnerOptions.screenshotAt = _options.screenshotAt;
    runnerOptions.dataDirectory = engine::Application::dataDirectory();
    // Both callbacks capture this. That holds because the runner owns the window runner and
    // destroys it before itself.
    runnerOptions.afterFrame = [this] { AfterWindowedFrame(); };
    runnerOptions.onStop = [this] { Quit(); };
    _windowedRunner = std::make_unique<engine::WindowedRunner>(*_engine, runnerOptions);
    std::string why;
    if (!_windowedRunner->Open(&why)) {
        std::fprintf(stderr, "quaystack: cannot open the game window (%s); to play without one: quaystack --headless --autoplay\n",
                     why.c_str());
        // Dropped before Quit, so windowedRunner() is null for the caller while the engine is
        // still there for its quit hooks.
        _windowedRunner.reset();
        Quit();
        return false;
    }
    PlatformOverlays::InstallForWindowedGame();
    return true;
}

int GameRunner::RunWindowed() {
    if (!OpenWindow()) return exit_codes::kRunFailed;
    _windowedRunner->Run();
    // Asked before the reset below, because the render system goes away with the window runner.
    const bool screenshotMissing = !_options.screenshotFile.empty() && !_windowedRunner->renderSystem().screenshotTaken();
    _windowedRunner.reset();
    if (screenshotMissing) {
        std::fprintf(stderr, "quaystack: no screenshot was taken: the run ended at %.2f s of game time, before --screenshot-at %g\n",
                     engine::Time::time(), _options.screenshotAt);
        return exit_codes::kRunFailed;
    }
    return BotExitCode();
}

int GameRunner::BotExitCode() const {
    if (!_bot) return exit_codes::kClean;
    auto names = [](const std::vector<std::pair<int, int>>& levels) {
        std::string text;
        // Indices count from 0 and are printed from 1, as the player sees them: (0, 4) and (1, 0)
        // become "1-5, 2-1".
        for (const auto& [world, level] : levels)
            text += (text.empty() ? "" : ", ") + std::to_string(world + 1) + "-" + std::to_string(level + 1);
        return text;
    };
    // Tested before the locked levels, so a list with both kinds reports only the missing ones, as
    // a command-line mistake.
    if (!_bot->missingLevels().empty()) {
        std::fprintf(stderr, "quaystack: --levels: the game has no level %s\n", names(_bot->missingLevels()).c_str());
        return exit_codes::kBadCommandLine;
    }
    if (!_bot->lockedLevels().empty()) {
        std::fprintf(stderr, "quaystack: --levels: %s locked on this save and not played (--unlock opens the listed levels)\n",
                     (names(_bot->lockedLevels()) + (_bot->lockedLevels().size() == 1 ? " is" : " are")).c_str());
        return exit_codes::kRunFailed;
    }
    return exit_codes::kClean;
}

// The window runner has already stepped the engine, so this does only what follows a step, in the
// same order as Step. A finished bot asks for a quit here instead of starting another round.
void GameRunner::AfterWindowedFrame() {
    if (_bot) _bot->AfterFrame();
    if (_recorder) _recorder->AfterFrame(*_engine);
    if (_bot && _bot->finished()) _engine->RequestQuit();
}

int GameRunner::RunHeadless() {
    // A negative budget means no limit, and 0 runs no frame but still quits normally. The count
    // spans all rounds: with 1000 frames and a first round of 600, the second has 400 left.
    for (int64_t frame = 0; _options.frames < 0 || frame < _options.frames; ++frame) {
        Step();
        if (QuitWanted()) break;
        // Comes after QuitWanted, so a quit request or signal is never answered with a new round.
        if (_bot && _bot->finished() && !StartNextRound()) break;
    }
    Quit();
    WriteRoundsReport();
    return BotExitCode();
}

bool GameRunner::StartNextRound() {
    // _round counts from 0: with repeat 3, rounds 1 and 2 are started here and the third call
    // returns false. That last round is left running for RunHeadless to quit.
    if (_round + 1 >= _options.repeat) return false;
    ++_round;
    // Runs the bot's Finish and the quit hooks first, so the attempts are copied when complete and
    // the session file is deleted after its last write. The recorder and the replayer are kept and
    // carry on across rounds.
    Quit();
    _earlierRounds.insert(_earlierRounds.end(), _bot->attempts().begin(), _bot->attempts().end());
    RunTrace::CarryClockOver();
    _bot.reset();
    _engine.reset();
    std::error_code code;
    std::filesystem::remove(DataDirectory() / "playerSession.json", code);
    // A fresh session is a new player: the game-services account kept in the data folder goes too,
    // or its saved game and achievements would carry the last round over. An account folder given
    // with --cloud-dir belongs to the caller and stays.
    if (_options.cloudDir.empty()) std::filesystem::remove_all(DataDirectory() / "cloud", code);
    engine::Log::Info("repeat: round " + std::to_string(_round + 1) + " of " + std::to_string(_options.repeat) +
                      " on a fresh session");
    // Cleared once the old engine is gone; otherwise Quit would skip the new one.
    _quitDone = false;
    Boot();
    return true;
}

// Earlier rounds come first, so attempts stay in the order played. A single round is left to the
// bot, which keeps its own report file then. A failed write is only logged and does not change the
// exit code.
void GameRunner::WriteRoundsReport() const {
    if (_options.repeat <= 1 || _options.reportFile.empty() || !_bot) return;
    std::vector<AttemptRecord> all = _earlierRounds;
    all.insert(all.end(), _bot->attempts().begin(), _bot->attempts().end());
    std::string error;
    if (!engine::FileSystem::WriteFileAtomically(_options.reportFile, AttemptRecord::ToJson(all), &error))
        engine::Log::Warning("autoplay: the report could not be written: " + error);
}

}  // namespace game
