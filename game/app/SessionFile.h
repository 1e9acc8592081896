#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/models/PlayerSession.h"

namespace game {

/// The local session file: how it was found at start-up decides how it may be saved over.
/// - No file: a fresh session, saved normally.
/// - A session document: read field by field (a bad field costs only that field, with a warning).
/// - A file that is not a session document (cut off, garbage, too large): a fresh session; the file
///   is moved aside beside itself before the first save replaces it, and the log says where.
/// - A file that exists but cannot be read: a fresh session; the game plays on, progress cannot be
///   saved, and the file is never written over.
class SessionFile {
public:
    /// Files larger than this are not read (no session comes near it).
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    /// The session stored at `path`, or a fresh one; remembers what the next save must respect.
    static PlayerSession Load(const std::filesystem::path& path);
    /// Replaces the file with `document` atomically. False, with a log line, when the file must
    /// not or could not be written; from then on `saveFailed()` is true.
    static bool Save(const std::filesystem::path& path, const std::string& document);

    /// Whether a save of this run failed or was refused (the run then exits non-zero).
    static bool saveFailed() { return _saveFailed; }
    static void Reset();

private:
    static bool _unwritable;
    static bool _moveAside;
    static bool _saveFailed;
};

}  // namespace game
