#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What the game asks of the game-services client when it configures it at start-up.
struct GameServicesSettings {
    /// Cloud saved games; without them every saved-game request fails.
    bool savedGames = true;
    /// Every request writes a log line (never with the slot's data).
    bool debugLogging = false;
    /// Joins the data of two conflicting versions of a slot (the longer played first). When set, a
    /// conflict is resolved into one version holding the join, with the longer played time; when
    /// empty, the longer played version is kept and the other dropped.
    std::function<std::string(const std::string& longerPlayed, const std::string& other)> conflictMerge;
};

enum class SavedGameStatus {
    Success,
    NotInitialized,
    NotSignedIn,
    /// No network (`--gs-offline`).
    NetworkError,
    /// The slot name is not a safe name, or saved games are not enabled.
    BadRequest,
    /// The handle was never opened here, or it has been committed already.
    BadHandle,
    /// The slot's store could not be written.
    InternalError,
};
std::string_view SavedGameStatusName(SavedGameStatus status);

/// One opened version of a saved game: what the open found in the slot. A handle can be read any
/// number of times and committed once.
struct SavedGame {
    /// 0 for no handle.
    uint64_t handle = 0;
    std::string name;
    /// Total played time of this version, in milliseconds.
    int64_t playedTimeMs = 0;
    std::string description;
    /// Grows by one with every commit to the slot; 0 for a slot never committed.
    int64_t revision = 0;
};

/// The metadata change a commit makes along with the data.
struct SavedGameUpdate {
    int64_t playedTimeMs = 0;
    std::string description;
};

struct AchievementRecord {
    std::string id;
    int64_t steps = 0;
    double percent = 0.0;
};

struct LeaderboardRecord {
    std::string id;
    int64_t best = 0;
    int64_t last = 0;
};

/// The SDK's own views, which the windowed runtime draws over the game.
enum class GameServicesView { None, Achievements, Leaderboard };

/// The phone's game-services account: sign-in, cloud saved games, achievements and a leaderboard.
/// Every request completes later, on the main thread, never inside the call.
class GameServices {
public:
    using SignInCompletion = std::function<void(bool success)>;
    using OpenCompletion = std::function<void(SavedGameStatus status, const SavedGame& game)>;
    using ReadCompletion = std::function<void(SavedGameStatus status, const std::string& data)>;
    using CommitCompletion = std::function<void(SavedGameStatus status, const SavedGame& committed)>;
    using ResultCompletion = std::function<void(bool success)>;

    virtual ~GameServices() = default;

    /// Configures the client; nothing else works before it. No sign-in happens here.
    virtual void Initialize(const GameServicesSettings& settings) = 0;

    /// Signs in without showing anything; succeeds when the account allows it.
    virtual void SignInSilently(SignInCompletion completion) = 0;
    /// Signs in through the SDK's sign-in screen.
    virtual void SignInInteractively(SignInCompletion completion) = 0;
    /// False in every run until a sign-in of that run has completed with success.
    virtual bool IsSignedIn() const = 0;
    /// The signed-in player's name; empty while signed out.
    virtual std::string UserName() const = 0;
    /// Takes effect at once; the next silent sign-in fails until an interactive one succeeds.
    virtual void SignOut() = 0;

    /// Opens the slot `name`, creating it empty when it does not exist, after resolving a conflicting
    /// version (by the settings' conflictMerge, else by keeping the one with the longest played time).
    virtual void OpenSavedGame(std::string_view name, OpenCompletion completion) = 0;
    /// The data of the version `game` opened.
    virtual void ReadSavedGame(const SavedGame& game, ReadCompletion completion) = 0;
    /// Writes `data` and `update` as the slot's next version and closes the handle. When the slot
    /// has moved on since `game` was opened, the data become a conflict that the next open resolves.
    virtual void CommitSavedGame(const SavedGame& game, std::string data, const SavedGameUpdate& update,
                                 CommitCompletion completion) = 0;

    /// Adds `steps` (0 or more) to an incremental achievement; there is no cap.
    virtual void IncrementAchievement(std::string_view id, int steps, ResultCompletion completion) = 0;
    /// Reports an achievement's progress in percent (0 to 100); progress never goes back.
    virtual void ReportAchievementProgress(std::string_view id, double percent, ResultCompletion completion) = 0;
    virtual void ReportLeaderboardScore(int64_t score, std::string_view leaderboardId, ResultCompletion completion) = 0;

    /// The views: which one is open, and the records they list.
    virtual void ShowAchievementsView() = 0;
    virtual void ShowLeaderboardView() = 0;
    virtual void CloseView() = 0;
    virtual GameServicesView OpenView() const = 0;
    virtual std::vector<AchievementRecord> ListAchievements() const = 0;
    virtual std::vector<LeaderboardRecord> ListLeaderboards() const = 0;
};

}  // namespace platform
