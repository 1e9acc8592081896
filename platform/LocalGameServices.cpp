/*
 * Serves sign-in, saved games, achievements and leaderboards from stores in the config's cloud
 * directory. Requests are queued through Later, and their completions check the connection and
 * session when they run, not when the call is made. A saved game must be opened first: this puts a
 * copy in _openGames under a handle, which reads use and a commit consumes. Signing in sets the
 * session that these requests need; signing out ends it and drops the open games.
 */
#include "platform/LocalGameServices.h"

#include "engine/core/Log.h"
#include "platform/SafeName.h"

namespace platform {

std::string_view SavedGameStatusName(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success: return "success";
        case SavedGameStatus::NotInitialized: return "not initialized";
        case SavedGameStatus::NotSignedIn: return "not signed in";
        case SavedGameStatus::NetworkError: return "network error";
        case SavedGameStatus::BadRequest: return "bad request";
        case SavedGameStatus::BadHandle: return "bad handle";
        case SavedGameStatus::InternalError: return "internal error";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // still warn about an enumerator that is not handled.
    return "internal error";
}

LocalGameServices::LocalGameServices(const PlatformConfig& config, CompletionQueue& queue)
    : _config(config),
      _queue(queue),
      _account(config.CloudDirectory(), config.gsUser),
      _saves(config.CloudDirectory()),
      _achievements(config.CloudDirectory()),
      _leaderboards(config.CloudDirectory()) {}

// The completions capture `this`, so each is wrapped with _alive, the token this object owns,
// before it is queued.
void LocalGameServices::Later(CompletionQueue::Completion completion) {
    _queue.Post(CompletionQueue::Guarded(_alive, std::move(completion)));
}

void LocalGameServices::DebugLog(const std::string& line) const {
    if (_settings.debugLogging) engine::Log::Info("GameServices: " + line);
}

void LocalGameServices::Initialize(const GameServicesSettings& settings) {
    _settings = settings;
    // The merge function goes to the store here, so Initialize has to come before the first commit
    // that relies on it.
    _saves.SetMerge(settings.conflictMerge);
    _initialized = true;
    DebugLog(std::string("initialized, saved games ") + (settings.savedGames ? "on" : "off"));
}

// The order decides which cause is reported: offline and signed out gives NetworkError, not
// NotSignedIn.
SavedGameStatus LocalGameServices::Reachability() const {
    if (!_initialized) return SavedGameStatus::NotInitialized;
    if (_config.gsOffline) return SavedGameStatus::NetworkError;
    if (!_signedIn) return SavedGameStatus::NotSignedIn;
    return SavedGameStatus::Success;
}

// The session is updated before the completion runs, so the callback already sees IsSignedIn and
// the new UserName. A failed attempt leaves an existing session as it was.
void LocalGameServices::CompleteSignIn(bool success, const SignInCompletion& completion) {
    if (success) {
        _signedIn = true;
        _userName = _account.Read().userName;
    }
    DebugLog(std::string("sign-in ") + (success ? "succeeded" : "failed"));
    if (completion) completion(success);
}

void LocalGameServices::SignInSilently(SignInCompletion completion) {
    DebugLog("silent sign-in requested");
    Later([this, completion = std::move(completion)] {
        // The order matters: offline or uninitialized, the account is not touched, and
        // EnsureExists comes before Read. Success also needs the stored signedIn flag, which an
        // accepted interactive sign-in sets and SignOut clears.
        bool success = _initialized && !_config.gsOffline && _account.EnsureExists() && _account.Read().signedIn;
        CompleteSignIn(success, completion);
    });
}

// Reads the whole state and changes one field, so that the rest of the account survives the write.
// The stored flag lets later silent sign-ins succeed.
bool LocalGameServices::AcceptInteractiveSignIn() {
    if (!_initialized || _config.gsOffline) return false;
    CloudAccount::State state = _account.Read();
    state.signedIn = true;
    return _account.Write(state);
}

void LocalGameServices::SignInInteractively(SignInCompletion completion) {
    DebugLog("interactive sign-in requested");
    // Without initialization or a connection no dialog could help, so these cases skip it even
    // when windowed; AcceptInteractiveSignIn then returns false and the sign-in fails.
    if (_config.headless || !_initialized || _config.gsOffline) {
        Later([this, completion = std::move(completion)] { CompleteSignIn(AcceptInteractiveSignIn(), completion); });
        return;
    }
    _dialogWaiters.push_back(std::move(completion));
}

void LocalGameServices::AnswerSignInDialog(bool accept) {
    // Emptied at once, so SignInDialogPending turns false before the answer is processed. The
    // clear is needed because a moved-from vector has no guaranteed content.
    std::vector<SignInCompletion> waiters = std::move(_dialogWaiters);
    _dialogWaiters.clear();
    Later([this, accept, waiters = std::move(waiters)] {
        // The account is written once, however many sign-ins wait, and they all get the same
        // result. Declining leaves the stored account unchanged.
        const bool success = accept && AcceptInteractiveSignIn();
        for (const SignInCompletion& completion : waiters) CompleteSignIn(success, completion);
    });
}

std::string LocalGameServices::UserName() const { return _signedIn ? _userName : std::string(); }

void LocalGameServices::SignOut() {
    DebugLog("sign-out");
    const bool wasSignedIn = _signedIn;
    _signedIn = false;
    _userName.clear();
    // Handles belong to the session: after signing in again, an old one gives BadHandle and the
    // game has to be opened anew.
    _openGames.clear();
    // Without a session the stored flag stays as it is, so signing out before a silent sign-in
    // does not prevent that sign-in.
    if (!wasSignedIn) return;
    CloudAccount::State state = _account.Read();
    state.signedIn = false;
    _account.Write(state);
}

void LocalGameServices::OpenSavedGame(std::string_view name, OpenCompletion completion) {
    DebugLog("open saved game");
    Later([this, name = std::string(name), completion = std::move(completion)] {
        SavedGameStatus status = Reachability();
        // Saved games switched off in the settings and an invalid slot name both count as
        // BadRequest, and the store is not asked.
        if (status == SavedGameStatus::Success && (!_settings.savedGames || !SafeName::IsSlotName(name)))
            status = SavedGameStatus::BadRequest;
        std::optional<SavedGameStore::Version> version;
        if (status == SavedGameStatus::Success) {
            version = _saves.Open(name);
            if (!version) status = SavedGameStatus::InternalError;
        }
        if (status != SavedGameStatus::Success) {
            DebugLog("open failed: " + std::string(SavedGameStatusName(status)));
            completion(status, SavedGame{});
            return;
        }
        // Handles count up from 1 and are not reused, so a spent one cannot reach a later game.
        // The description is built before the next statement moves the data out of the version.
        const SavedGame game{_nextHandle++, name, version->playedTimeMs, version->description, version->revision};
        _openGames[game.handle] = {name, version->revision, std::move(version->data)};
        completion(SavedGameStatus::Success, game);
    });
}

// Returns the data as it was when the game was opened, not the store's current content. The handle
// stays open, so it can be read again and then committed.
void LocalGameServices::ReadSavedGame(const SavedGame& game, ReadCompletion completion) {
    DebugLog("read saved game");
    Later([this, handle = game.handle, completion = std::move(completion)] {
        SavedGameStatus status = Reachability();
        const auto open = _openGames.find(handle);
        if (status == SavedGameStatus::Success && open == _openGames.end()) status = SavedGameStatus::BadHandle;
        // The iterator is only dereferenced on success; for an unknown handle it is end().
        completion(status, status == SavedGameStatus::Success ? open->second.data : std::string());
    });
}

void LocalGameServices::CommitSavedGame(const SavedGame& game, std::string data, const SavedGameUpdate& update,
                                        CommitCompletion completion) {
    DebugLog("commit saved game");
    // The lambda is mutable so that data can be moved on to the store; captures are otherwise
    // const.
    Later([this, handle = game.handle, data = std::move(data), update, completion = std::move(completion)]() mutable {
        SavedGameStatus status = Reachability();
        const auto open = _openGames.find(handle);
        if (status == SavedGameStatus::Success && open == _openGames.end()) status = SavedGameStatus::BadHandle;
        // A commit refused here keeps its handle: after a network error the same game can be
        // committed again once online.
        if (status != SavedGameStatus::Success) {
            if (completion) completion(status, SavedGame{});
            return;
        }
        // Moved out first because erase destroys the entry. The handle is spent before the store
        // is asked, so a failed store also requires a new open. The opened revision goes along to
        // tell the store which version the data is based on.
        const OpenGame opened = std::move(open->second);
        _openGames.erase(open);
        const auto stored = _saves.Commit(opened.name, opened.revision, std::move(data), update.playedTimeMs,
                                          update.description);
        if (!stored) {
            if (completion) completion(SavedGameStatus::InternalError, SavedGame{});
            return;
        }
        // Handle 0 is never given out, so the returned game describes what was stored but cannot
        // be read or committed without opening it again.
        if (completion)
            completion(SavedGameStatus::Success,
                       SavedGame{0, opened.name, stored->playedTimeMs, stored->description, stored->revision});
    });
}

// Shared path of the achievement and leaderboard requests. The store call is passed as a function
// so that it runs only if the account is reachable at completion time; otherwise the result is
// false and nothing is written.
void LocalGameServices::RunScoreRequest(const char* what, ResultCompletion completion, std::function<bool()> request) {
    DebugLog(what);
    Later([this, completion = std::move(completion), request = std::move(request)] {
        const bool success = Reachability() == SavedGameStatus::Success && request();
        if (completion) completion(success);
    });
}

void LocalGameServices::IncrementAchievement(std::string_view id, int steps, ResultCompletion completion) {
    // The id is copied into the request because the view may no longer be valid when the queue
    // runs it.
    RunScoreRequest("increment achievement", std::move(completion),
                    [this, id = std::string(id), steps] { return _achievements.Increment(id, steps); });
}

void LocalGameServices::ReportAchievementProgress(std::string_view id, double percent, ResultCompletion completion) {
    RunScoreRequest("report achievement progress", std::move(completion),
                    [this, id = std::string(id), percent] { return _achievements.ReportProgress(id, percent); });
}

void LocalGameServices::ReportLeaderboardScore(int64_t score, std::string_view leaderboardId,
                                               ResultCompletion completion) {
    RunScoreRequest("report leaderboard score", std::move(completion),
                    [this, id = std::string(leaderboardId), score] { return _leaderboards.Report(id, score); });
}

void LocalGameServices::ShowAchievementsView() {
    // Signed out, the call does nothing and a view that is already open stays.
    if (_signedIn) _openView = GameServicesView::Achievements;
}

void LocalGameServices::ShowLeaderboardView() {
    if (_signedIn) _openView = GameServicesView::Leaderboard;
}

}  // namespace platform
