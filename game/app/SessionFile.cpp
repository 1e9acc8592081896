/*
 * Loads the player's stored session and writes it back, with the outcome of the read governing
 * later writes. Load clears three static flags and then sets at most one of them; Save consults
 * them before it touches the disk. They are shared by the whole process and not tied to a path, so
 * Load must run before the first Save, and on the same path. Without it, Save would go straight to
 * replacing whatever is there.
 */
#include "game/app/SessionFile.h"

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/app/SessionDocument.h"

namespace game {

bool SessionFile::_unwritable = false;
bool SessionFile::_moveAside = false;
bool SessionFile::_saveFailed = false;

namespace {

using ReadStatus = engine::FileSystem::ReadResult::Status;

void WarnBadFields(const std::filesystem::path& path, const std::vector<std::string>& badFields) {
    if (badFields.empty()) return;
    std::string list;
    for (const std::string& field : badFields) list += (list.empty() ? "" : "; ") + field;
    engine::Log::Warning("The stored session " + path.string() +
                         " has fields that cannot be read; they read as a fresh session's, the rest is kept: " + list);
}

}  // namespace

PlayerSession SessionFile::Load(const std::filesystem::path& path) {
    Reset();
    const engine::FileSystem::ReadResult file = engine::FileSystem::ReadFileLimited(path, kMaxBytes);
    if (file.status == ReadStatus::Missing) return PlayerSession();
    if (file.status == ReadStatus::Unreadable) {
        _unwritable = true;
        engine::Log::Warning("The stored session cannot be read (" + file.error +
                             "); playing on a fresh session, but progress cannot be saved and the file is left as it is");
        return PlayerSession();
    }
    // For a status other than Read, parsing is skipped and this text stays the reason given in the
    // log.
    std::string why = file.error;
    std::vector<std::string> badFields;
    std::optional<PlayerSession> session;
    if (file.status == ReadStatus::Read) session = SessionDocument::Read(file.bytes, &why, &badFields);
    if (!session) {
        _moveAside = true;
        engine::Log::Warning("The stored session is not a session (" + why +
                             "); starting a fresh one, and the file is moved aside before the first save");
        return PlayerSession();
    }
    WarnBadFields(path, badFields);
    return std::move(*session);
}

bool SessionFile::Save(const std::filesystem::path& path, const std::string& document) {
    auto refuse = [](const std::string& why) {
        engine::Log::Warning("Progress could not be saved: " + why);
        // Stays set even if a later save succeeds; only Reset, which Load also calls, clears it.
        _saveFailed = true;
        return false;
    };
    if (_unwritable) return refuse(path.string() + " exists but could not be read at start-up; it is left as it is");
    if (_moveAside) {
        std::string error;
        const std::optional<std::filesystem::path> aside = engine::FileSystem::MoveAside(path, &error);
        // On failure the flag stays set, so nothing is written and the next save tries the move
        // again.
        if (!aside) return refuse("the unreadable session could not be moved aside (" + error + ")");
        engine::Log::Warning("The unreadable session was moved aside to " + aside->string());
        // Cleared before the write: if that fails, a later save does not try to move the file a
        // second time.
        _moveAside = false;
    }
    std::string error;
    if (!engine::FileSystem::WriteFileAtomically(path, document, &error)) return refuse(error);
    return true;
}

void SessionFile::Reset() {
    _unwritable = false;
    _moveAside = false;
    _saveFailed = false;
}

}  // namespace game
