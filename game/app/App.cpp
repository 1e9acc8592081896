/*
 * Boots the game's shared state and writes the player's progress back. Start reads the session,
 * picks the mode and levels from it, builds the models, adds the scenes and only then lets saving
 * happen. Quit and suspend both end in SavePlayerStats, which does nothing before that point. The
 * state is static, so it outlasts an App object until ResetRegistry clears it. The sign-in and
 * cloud methods at the end forward to CloudSave.
 */
#include "game/app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/services/Application.h"
#include "game/app/CloudSave.h"
#include "game/app/DefinitionResources.h"
#include "game/app/GameServicesGlue.h"
#include "game/app/ProgressFitting.h"
#include "game/app/SessionDocument.h"
#include "game/app/SessionFile.h"
#include "game/commands/AddWorldToPlayerProgressCommand.h"
#include "game/definitions/DefinitionLoader.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"
#include "game/scenes/GameScenes.h"
#include "game/services/overlays/PlatformOverlays.h"

namespace game {

std::string App::_playerSessionPath;
std::shared_ptr<Models> App::models;
std::shared_ptr<Definitions> App::definitions;
engine::Ref<LevelManager> App::levelManager;
bool App::unlockLevels = false;
// Stays false until the end of Start; SavePlayerStats tests it.
bool App::_saveProgress = false;
bool App::_useInGameConsole = false;
engine::Ref<engine::GameObject> App::_inGameConsole;
engine::Ref<ScreenManager> App::screenManager;
engine::Ref<PopupManager> App::popupManager;
engine::Ref<SoundManager> App::soundManager;
engine::Ref<AdManager> App::adManager;
engine::Ref<TrackingManager> App::trackingManager;
engine::Ref<CameraMovementBehavior> App::mainCamera;
engine::Ref<PagedWorldList> App::scrollSnap;
engine::Ref<NotificationManager> App::notificationManager;
engine::Event App::playerLoggedIn;
engine::Event App::playerLoggedOut;
engine::Event App::OnEscape;
std::shared_ptr<PlayerSession> App::_localStats;
std::shared_ptr<PlayerSession> App::_globalStats;
bool App::heartVersion = false;

// A static added above needs its line here, or its value carries over into the next start in this
// process. Listeners go too, as does the state CloudSave and SessionFile keep themselves.
void App::ResetRegistry() {
    _playerSessionPath.clear();
    models.reset();
    definitions.reset();
    levelManager.Reset();
    unlockLevels = false;
    _saveProgress = false;
    _useInGameConsole = false;
    _inGameConsole.Reset();
    screenManager.Reset();
    popupManager.Reset();
    soundManager.Reset();
    adManager.Reset();
    trackingManager.Reset();
    mainCamera.Reset();
    scrollSnap.Reset();
    notificationManager.Reset();
    playerLoggedIn.RemoveAllListeners();
    playerLoggedOut.RemoveAllListeners();
    OnEscape.RemoveAllListeners();
    _localStats.reset();
    _globalStats.reset();
    heartVersion = false;
    CloudSave::Reset();
    SessionFile::Reset();
}

void App::Start() {
    // Set before LoadModels, which reads the session from this path.
    _playerSessionPath = (engine::Application::dataDirectory() / "playerSession.json").string();
    GameServicesGlue::ConfigureGameServices();
    // Copied before LoadModels, because the Models constructor takes it.
    unlockLevels = unlockAllLevels;
    LoadModels();
    LoadAdditiveScenes();
    // Only now: nothing is written during start-up.
    _saveProgress = saveProgress;
    _useInGameConsole = useInGameConsole;
    _inGameConsole = inGameConsole;
}

void App::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape) && !engine::Input::GetKeyDown(engine::Key::Back)) return;
    // A video, a sign-in dialog or a game-services view over the game is the SDK's own screen: it
    // takes the back key and closes, and no panel of the game hears it.
    if (PlatformOverlays::TakeBackKey()) return;
    // Both keys going down in one frame still raise this once.
    OnEscape.Invoke();
}

void App::OnApplicationQuit() { SavePlayerStats(); }

void App::OnApplicationSuspend() { SavePlayerStats(); }

// The order matters: the session sets heartVersion, which chooses the levels file; the definitions
// must be loaded before progress is fitted to their worlds; and Models is built from the fitted
// session.
void App::LoadModels() {
    LoadPlayerSession();
    const char* levelsFile = DefinitionLoader::LevelsFile(heartVersion);
    engine::Log::Info(std::string("Playing ") + (heartVersion ? "heart" : "star") + " mode, levels from " + levelsFile);
    // A resource that does not exist is reported as nullopt, without trying to load it.
    definitions = DefinitionLoader::Load(heartVersion, [](const std::string& name) -> std::optional<std::string> {
        if (!engine::Resources::Exists(name)) return std::nullopt;
        return engine::Resources::LoadText(name);
    });
    CheckDefinitionResources(*definitions, levelsFile);
    CheckSceneResources();
    ProgressFitting::Fit(*_localStats->progress, definitions->worldDefinitions);
    models = std::make_shared<Models>(*_localStats, *definitions, unlockLevels);
    AddWorldToPlayerProgressCommand addWorld;
    // Runs at each start, whatever worlds the session already holds.
    addWorld.worldId = 0;
    addWorld.Call();
}

void App::LoadAdditiveScenes() {
    auto& scenes = engine::Engine::Get().scenes();
    // A scene without a registered builder is skipped, and the level scene is requested ahead of
    // the UI.
    if (scenes.HasBuilder(kLevelScene)) scenes.LoadSceneAdditive(kLevelScene);
    if (scenes.HasBuilder(kUiScene)) scenes.LoadSceneAdditive(kUiScene);
}

void App::OpenInGameConsole() {
    if (!_useInGameConsole) return;
    // Each call flips the console between shown and hidden; a console that is gone is ignored.
    if (engine::GameObject* console = _inGameConsole.Get()) console->SetActive(!console->activeSelf());
}

void App::LoadPlayerSession() {
    _localStats = std::make_shared<PlayerSession>(SessionFile::Load(_playerSessionPath));
    // Version 1 means heart mode and any other number star mode, so a session with version 0 plays
    // the star levels.
    heartVersion = _localStats->version == 1;
    // Comes after _localStats is set; on a first start, definitions and models are still null
    // here.
    CompareLocalAndGlobalSave();
}

// Written from the live player model, not from _localStats. It needs models to be set, which
// SavePlayerStats checks first.
std::string App::CurrentSessionDocument() {
    const PlayerModel& player = models->playerModel;
    return SessionDocument::Write(PlayerSession(player.privacyPolicyAgreed, player.progress, player.version));
}

void App::SavePlayerStats() {
    // Quitting halfway through Start therefore leaves the session file as it was.
    if (!_saveProgress || !models) return;
    // The cloud copy needs a sign-in; the local file is written either way.
    if (IsSignedIn()) WritePlayerStats();
    SessionFile::Save(_playerSessionPath, CurrentSessionDocument());
}

// A reference into the live model: changes made through it are part of the next save.
std::vector<LevelDataDefinition>& App::GetLocalProgress(int index) { return models->playerModel.progress->at(index); }

// Only returns a table, leaving the player's progress untouched here; definitions must already be
// loaded.
ProgressTable App::UnlockAllLevels() { return Models::EveryLevel(*definitions, unlockLevels); }

bool App::IsSignedIn() { return CloudSave::IsSignedIn(); }

void App::WritePlayerStats() { CloudSave::WritePlayerStats(); }

void App::LoadPlayerStats() { CloudSave::LoadPlayerStats(); }

void App::ReadSavedGame(const std::string& filename,
                        std::function<void(platform::SavedGameStatus, const platform::SavedGame&)> completion) {
    CloudSave::ReadSavedGame(filename, std::move(completion));
}

void App::WriteSavedGame(const platform::SavedGame& game) { CloudSave::WriteSavedGame(game); }

void App::CompareLocalAndGlobalSave() { CloudSave::CompareLocalAndGlobalSave(); }

void App::LogIn() { CloudSave::LogIn(); }

void App::SignInCallback(bool success) { CloudSave::SignInCallback(success); }

}  // namespace game
