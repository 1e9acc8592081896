#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/AchievementStore.h"
#include "platform/CloudAccount.h"
#include "platform/CompletionQueue.h"
#include "platform/GameServices.h"
#include "platform/LeaderboardStore.h"
#include "platform/PlatformConfig.h"
#include "platform/SavedGameStore.h"

namespace platform {

/// Game services on the desktop: the account lives in the cloud directory of the config, so that two
/// data directories sharing one cloud directory behave like two phones on one account. Each request
/// takes effect when its completion runs, a pump after the call. Offline, every request fails.
///
/// The interactive sign-in answers at once headless; windowed it waits for the sign-in dialog, which
/// the runtime draws while SignInDialogPending() and answers with AnswerSignInDialog().
class LocalGameServices : public GameServices {
public:
    LocalGameServices(const PlatformConfig& config, CompletionQueue& queue);

    void Initialize(const GameServicesSettings& settings) override;
    void SignInSilently(SignInCompletion completion) override;
    void SignInInteractively(SignInCompletion completion) override;
    bool IsSignedIn() const override { return _signedIn; }
    std::string UserName() const override;
    void SignOut() override;

    void OpenSavedGame(std::string_view name, OpenCompletion completion) override;
    void ReadSavedGame(const SavedGame& game, ReadCompletion completion) override;
    void CommitSavedGame(const SavedGame& game, std::string data, const SavedGameUpdate& update,
                         CommitCompletion completion) override;

    void IncrementAchievement(std::string_view id, int steps, ResultCompletion completion) override;
    void ReportAchievementProgress(std::string_view id, double percent, ResultCompletion completion) override;
    void ReportLeaderboardScore(int64_t score, std::string_view leaderboardId, ResultCompletion completion) override;

    void ShowAchievementsView() override;
    void ShowLeaderboardView() override;
    void CloseView() override { _openView = GameServicesView::None; }
    GameServicesView OpenView() const override { return _openView; }
    std::vector<AchievementRecord> ListAchievements() const override { return _achievements.List(); }
    std::vector<LeaderboardRecord> ListLeaderboards() const override { return _leaderboards.List(); }

    /// The windowed sign-in dialog: open while an interactive sign-in waits for the player.
    bool SignInDialogPending() const { return !_dialogWaiters.empty(); }
    /// The player's answer; every waiting sign-in completes with it on a later pump.
    void AnswerSignInDialog(bool accept);

private:
    struct OpenGame {
        std::string name;
        int64_t revision;
        std::string data;
    };

    void Later(CompletionQueue::Completion completion);
    /// Why a request cannot reach the account now, or Success.
    SavedGameStatus Reachability() const;
    void DebugLog(const std::string& line) const;
    void CompleteSignIn(bool success, const SignInCompletion& completion);
    bool AcceptInteractiveSignIn();
    void RunScoreRequest(const char* what, ResultCompletion completion, std::function<bool()> request);

    PlatformConfig _config;
    CompletionQueue& _queue;
    CloudAccount _account;
    SavedGameStore _saves;
    AchievementStore _achievements;
    LeaderboardStore _leaderboards;
    GameServicesSettings _settings;
    bool _initialized = false;
    bool _signedIn = false;
    std::string _userName;
    GameServicesView _openView = GameServicesView::None;
    std::vector<SignInCompletion> _dialogWaiters;
    std::map<uint64_t, OpenGame> _openGames;
    uint64_t _nextHandle = 1;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform
