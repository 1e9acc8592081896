/*
 * Keeps the player's progress in step with a saved game held by the game-services account. Signing
 * in starts a read of the cloud copy, whose progress is merged into the player model and saved. A
 * write is a chain of callbacks: open, read, merge, commit. One flag marks a write in flight and a
 * second remembers a request made meanwhile, so a write that has started must end through EndWrite
 * whether it succeeds or fails.
 */
#include "game/app/CloudSave.h"

#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/app/GameServicesGlue.h"
#include "game/app/ProgressFitting.h"
#include "game/app/ProgressMerge.h"
#include "game/app/SessionDocument.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"

namespace game {

using platform::SavedGame;
using platform::SavedGameStatus;

engine::Event CloudSave::progressMerged;
bool CloudSave::_writeInFlight = false;
bool CloudSave::_writeAgain = false;

namespace {

void LogFailure(const char* what, SavedGameStatus status) {
    engine::Log::Info(std::string("Cloud save: ") + what + " ended: " + std::string(platform::SavedGameStatusName(status)));
}

}  // namespace

bool CloudSave::IsSignedIn() {
    const platform::GameServices* client = GameServicesGlue::gameServices();
    return client && client->IsSignedIn();
}

void CloudSave::LogIn() {
    platform::GameServices* client = GameServicesGlue::gameServices();
    if (!client) {
        engine::Log::Info("No game-services account on this device; playing signed out");
        SignInCallback(false);
        return;
    }
    client->SignInSilently(&CloudSave::SignInCallback);
}

void CloudSave::SignInCallback(bool success) {
    if (!success) {
        App::playerLoggedOut.Invoke();
        return;
    }
    App::playerLoggedIn.Invoke();
    LoadPlayerStats();
    // The read started above finishes on a later frame and compares by itself. This call serves a
    // record left by an earlier read and returns at once when there is none.
    CompareLocalAndGlobalSave();
}

void CloudSave::ReadSavedGame(const std::string& filename, OpenCompletion completion) {
    platform::GameServices* client = GameServicesGlue::gameServices();
    // The completion is not called in this case, so a caller that keeps state until it runs must
    // check for the services first, as StartWrite does.
    if (!client) return;
    client->OpenSavedGame(filename, std::move(completion));
}

void CloudSave::LoadPlayerStats() {
    ReadSavedGame(kSlotName, [](SavedGameStatus status, const SavedGame& game) {
        platform::GameServices* client = GameServicesGlue::gameServices();
        // A failed open or read leaves _globalStats as it was, so a copy that could not be fetched
        // is not mistaken for a fresh session.
        if (status != SavedGameStatus::Success || !client) return LogFailure("reading the cloud copy", status);
        client->ReadSavedGame(game, [](SavedGameStatus readStatus, const std::string& data) {
            if (readStatus != SavedGameStatus::Success) return LogFailure("reading the cloud copy", readStatus);
            std::string why;
            std::vector<std::string> badFields;
            std::optional<PlayerSession> session = SessionDocument::Read(data, &why, &badFields);
            std::string list;
            for (const std::string& field : badFields) list += (list.empty() ? "" : "; ") + field;
            if (!list.empty()) engine::Log::Warning("The cloud copy has fields that cannot be read; they add nothing: " + list);
            if (!session) {
                // Empty data becomes a fresh session without this warning; only non-empty data
                // that does not read as a session is reported.
                if (!data.empty()) engine::Log::Warning("The cloud copy is not a session (" + why + "); reading it as a fresh one");
                session.emplace();
            }
            App::_globalStats = std::make_shared<PlayerSession>(*session);
            CompareLocalAndGlobalSave();
        });
    });
}

void CloudSave::WritePlayerStats() {
    // Three calls during one write set the same flag and lead to one more write. Its document is
    // built at its own commit, so it carries the state of that moment.
    if (_writeInFlight) {
        _writeAgain = true;
        return;
    }
    StartWrite();
}

void CloudSave::StartWrite() {
    // Must come before the flag is set: without services the open below would drop its completion,
    // and the flag would stay set and hold back later writes.
    if (!GameServicesGlue::gameServices()) return;
    _writeInFlight = true;
    _writeAgain = false;
    ReadSavedGame(kSlotName, [](SavedGameStatus status, const SavedGame& game) {
        platform::GameServices* client = GameServicesGlue::gameServices();
        if (status != SavedGameStatus::Success || !client) {
            LogFailure("writing the cloud copy", status);
            return EndWrite();
        }
        // The slot is captured by value because this callback runs later, when the reference given
        // to the outer one may be gone, and the commit needs it.
        client->ReadSavedGame(game, [game](SavedGameStatus readStatus, const std::string& data) {
            if (readStatus != SavedGameStatus::Success) {
                LogFailure("writing the cloud copy", readStatus);
                return EndWrite();
            }
            // Another phone may have saved since this one last read: what it won is kept.
            MergeReadCopy(data);
            WriteSavedGame(game);
        });
    });
}

// Clears the in-flight flag, then starts the joined write if one was asked for. After a sign-out
// the waiting request is dropped instead.
void CloudSave::EndWrite() {
    _writeInFlight = false;
    if (_writeAgain && IsSignedIn()) StartWrite();
    _writeAgain = false;
}

void CloudSave::WriteSavedGame(const SavedGame& game) {
    platform::GameServices* client = GameServicesGlue::gameServices();
    if (!client || !App::models) return EndWrite();
    platform::SavedGameUpdate update;
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    // Compares against the largest value minus the step, because adding first could overflow. A
    // total of 120000 becomes 180000; one within 60000 of the limit becomes the limit.
    update.playedTimeMs = game.playedTimeMs <= kLargest - kPlayedTimePerWriteMs ? game.playedTimeMs + kPlayedTimePerWriteMs : kLargest;
    update.description = SaveDescription();
    client->CommitSavedGame(game, App::CurrentSessionDocument(), update, [](SavedGameStatus status, const SavedGame&) {
        if (status != SavedGameStatus::Success) LogFailure("committing the cloud copy", status);
        // Runs after a failed commit as well, so that a joined write still gets its turn.
        EndWrite();
    });
}

std::string CloudSave::SaveDescription() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string("Saved at: ") + text;
}

void CloudSave::CompareLocalAndGlobalSave() {
    if (!IsSignedIn()) return;
    if (!App::_globalStats) return;  // compared again when LoadPlayerStats has read the cloud copy
    // The merge dereferences all three, so nothing is merged or saved until they are loaded.
    if (!App::models || !App::definitions || !App::_localStats) return;
    MergeCloudRecord();
    progressMerged.Invoke();
    App::SavePlayerStats();
}

// Edits the shared table in place, so whoever holds it sees the result. A null table, or the
// player's own, skips the merge and is only fitted.
void CloudSave::MergeIntoPlayer(const ProgressTable* cloud) {
    PlayerModel& player = App::models->playerModel;
    ProgressTable& shared = *player.progress;
    if (cloud && cloud != &shared) {
        // A cloud record from another build or a hostile writer may not fit this game's worlds.
        ProgressTable cloudProgress = *cloud;
        // Fitting changes the table, so it works on a copy and leaves the caller's record alone.
        ProgressFitting::Fit(cloudProgress, App::definitions->worldDefinitions);
        ProgressMerge::Merge(shared, cloudProgress);
    }
    ProgressFitting::Fit(shared, App::definitions->worldDefinitions);
    // Derived from the progress, so it is recomputed after the merge and the fit.
    player.maxWorld = player.GetMaxWorld();
}

void CloudSave::MergeReadCopy(const std::string& data) {
    if (!App::models || !App::definitions) return;
    const std::optional<PlayerSession> session = SessionDocument::Read(data);
    if (!session) return;
    // A full copy, since the merge changes the table in place. Comparing with it raises the event
    // only when the slot added something or the fit changed something.
    const ProgressTable before = *App::models->playerModel.progress;
    MergeIntoPlayer(session->progress.get());
    if (*App::models->playerModel.progress != before) progressMerged.Invoke();
}

void CloudSave::MergeCloudRecord() {
    PlayerModel& player = App::models->playerModel;
    MergeIntoPlayer(App::_globalStats->progress.get());
    App::_localStats->progress = player.progress;
    App::_localStats->privacyPolicyAgreed = player.privacyPolicyAgreed;
    App::_localStats->version = player.version;
    // Both records are now one session holding the player's own table. Comparing again before
    // another read therefore passes MergeIntoPlayer that same table, and nothing is merged twice.
    App::_globalStats = App::_localStats;
}

void CloudSave::Reset() {
    progressMerged.RemoveAllListeners();
    _writeInFlight = false;
    _writeAgain = false;
}

}  // namespace game
