#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/models/PlayerSession.h"
#include "platform/GameServices.h"

namespace game {

class Definitions;
class Models;
class LevelManager;
class ScreenManager;
class PopupManager;
class SoundManager;
class AdManager;
class TrackingManager;
class CameraMovementBehavior;
class PagedWorldList;
class NotificationManager;

/// The bootstrap component and the game's registry: every part reaches the managers, the
/// definitions and the models through these static fields. Managers register themselves when
/// they are created or start; the fields are weak, so a manager whose scene is unloaded reads empty.
class App : public engine::Component {
public:
    // Scene fields (set by the bootstrap scene).
    engine::Ref<engine::GameObject> inGameConsole;
    bool useInGameConsole = false;
    bool saveProgress = false;
    bool unlockAllLevels = false;

    // The registry.
    static std::string _playerSessionPath;
    static std::shared_ptr<Models> models;
    static std::shared_ptr<Definitions> definitions;
    static engine::Ref<LevelManager> levelManager;
    static bool unlockLevels;
    static bool _saveProgress;
    static bool _useInGameConsole;
    static engine::Ref<engine::GameObject> _inGameConsole;
    static engine::Ref<ScreenManager> screenManager;
    static engine::Ref<PopupManager> popupManager;
    static engine::Ref<SoundManager> soundManager;
    static engine::Ref<AdManager> adManager;
    static engine::Ref<TrackingManager> trackingManager;
    static engine::Ref<CameraMovementBehavior> mainCamera;
    static engine::Ref<PagedWorldList> scrollSnap;
    static engine::Ref<NotificationManager> notificationManager;
    static engine::Event playerLoggedIn;
    static engine::Event playerLoggedOut;
    static engine::Event OnEscape;
    static std::shared_ptr<PlayerSession> _localStats;
    static std::shared_ptr<PlayerSession> _globalStats;  // null until the cloud copy has been read
    static bool heartVersion;

    /// Puts every registry field back to its state before any code of the class ran (tests, and
    /// a fresh campaign in the same process).
    static void ResetRegistry();

    void Start() override;
    /// Raises OnEscape on the frame the back key goes down, unless an SDK screen over the game takes
    /// it (PlatformOverlays::TakeBackKey).
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationSuspend() override;

    /// Loads the session, the definitions of the session's mode and the models, then puts world 0
    /// into the progress. Throws DefinitionError when a definition file breaks a rule.
    static void LoadModels();
    void LoadAdditiveScenes();
    static void OpenInGameConsole();

    // Persistence.
    static void LoadPlayerSession();
    /// Writes the player model to the cloud copy (when signed in) and, atomically, the local file.
    static void SavePlayerStats();
    /// The session document of the player model as it is now.
    static std::string CurrentSessionDocument();
    static std::vector<LevelDataDefinition>& GetLocalProgress(int index);
    /// Every level of every world, unlocked as `unlockLevels` says, no stars.
    static ProgressTable UnlockAllLevels();

    // The cloud half (CloudSave does the work; every request completes on a later frame).
    /// Whether the game-services SDK reports the local user signed in.
    static bool IsSignedIn();
    static void WritePlayerStats();
    static void LoadPlayerStats();
    static void ReadSavedGame(const std::string& filename,
                              std::function<void(platform::SavedGameStatus, const platform::SavedGame&)> completion);
    static void WriteSavedGame(const platform::SavedGame& game);
    static void CompareLocalAndGlobalSave();
    /// Silent sign-in, completing through SignInCallback.
    static void LogIn();
    static void SignInCallback(bool success);
};

}  // namespace game
