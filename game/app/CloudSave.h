#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/models/ProgressTable.h"
#include "platform/GameServices.h"

namespace game {

/// The cloud half of the session's persistence: sign-in, the saved game "playerSession.json" and the
/// comparison at sign-in. App's static persistence members of the same names forward here. Every
/// request completes on a later frame, through the game-services SDK's completions.
class CloudSave {
public:
    static constexpr const char* kSlotName = "playerSession.json";
    /// Played time each cloud write adds to the slot's total, in milliseconds.
    static constexpr int64_t kPlayedTimePerWriteMs = 60'000;

    using OpenCompletion = platform::GameServices::OpenCompletion;

    /// Raised when the cloud record's progress has been merged into the session, before it is
    /// saved (at sign-in, and when a write found progress another phone saved): what shows the
    /// progress redraws (the start screen follows it while shown).
    static engine::Event progressMerged;

    /// Whether the game-services SDK reports the local user signed in (false without an SDK).
    static bool IsSignedIn();
    /// Silent sign-in with SignInCallback as its completion. Without an SDK the sign-in fails at once.
    static void LogIn();
    /// false: raises playerLoggedOut. true: raises playerLoggedIn, starts reading the cloud copy,
    /// then compares with the cloud record read before (if any).
    static void SignInCallback(bool success);

    /// Reads the cloud copy into App::_globalStats, then compares. A copy that is empty, invalid or
    /// hostile reads as a fresh session, with a log line.
    static void LoadPlayerStats();
    /// Opens and reads the slot, merges what it read into the player model's progress (so that
    /// what another phone saved meanwhile is kept), then commits the player model. Writes
    /// asked for while one is in flight are joined into one write that starts when it ends, so
    /// that no commit is ever based on a version the previous commit replaced.
    static void WritePlayerStats();
    static void ReadSavedGame(const std::string& filename, OpenCompletion completion);
    /// Commits the session document to an opened slot: played time + 1 minute, "Saved at: " and the
    /// local date and time.
    static void WriteSavedGame(const platform::SavedGame& game);

    /// When signed in with a cloud record read: merges the cloud record's progress into the one
    /// shared progress table, fits it to the definitions, keeps this device's consent and version,
    /// recomputes maxWorld, makes both registry records the result, raises progressMerged, then
    /// saves (local file and cloud copy).
    static void CompareLocalAndGlobalSave();

    /// "Saved at: " followed by the current local date and time.
    static std::string SaveDescription();

    /// Forgets a write in flight and the listeners of progressMerged (a fresh campaign in the same
    /// process).
    static void Reset();

private:
    static void StartWrite();
    static void EndWrite();
    static void MergeCloudRecord();
    /// Merges a cloud progress table (fitted first) into the player model's and fits the result.
    static void MergeIntoPlayer(const ProgressTable* cloud);
    /// The merge of a commit: the slot's data as read, when they read as a session.
    static void MergeReadCopy(const std::string& data);

    static bool _writeInFlight;
    static bool _writeAgain;
};

}  // namespace game
