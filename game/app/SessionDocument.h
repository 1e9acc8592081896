#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/models/PlayerSession.h"

namespace game {

/// The stored form of a session: one JSON object, no whitespace, keys in a fixed order, worlds in
/// the order they entered the progress.
class SessionDocument {
public:
    /// Documents above this size are not sessions (no phone writes one this large).
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 16;

    /// The session, or nothing when the text is not a session: empty, invalid JSON, `null`, too
    /// large or deep, not an object, a value of the wrong type, `null` where a table, list or
    /// level record belongs, or a world key that is not a decimal number. `why` says which.
    static std::optional<PlayerSession> Read(std::string_view text, std::string* why = nullptr);
    static std::string Write(const PlayerSession& session);
};

}  // namespace game
