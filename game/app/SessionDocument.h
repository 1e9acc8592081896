#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/PlayerSession.h"

namespace game {

/// The stored form of a session: one JSON object, no whitespace, keys in a fixed order, worlds in
/// the order they entered the progress.
class SessionDocument {
public:
    /// Documents above this size are not sessions (no phone writes one this large).
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 16;

    /// At most this many bad fields are named; the rest are counted in one more note.
    static constexpr size_t kMaxNotes = 16;

    /// The session, or nothing when the text is not a session document at all: empty, invalid
    /// JSON (a number beyond a double's range included), `null`, too large or deep, or not an
    /// object. `why` says which. A field of the wrong type or range costs only that field: it keeps
    /// a fresh session's value (a level record that is not an object reads as a locked level, a
    /// world whose levels are not a list as an empty one, a world key that is not a decimal number
    /// drops that world), and one note in `badFields` names it, as "progress.0[3].stars: why".
    static std::optional<PlayerSession> Read(std::string_view text, std::string* why = nullptr,
                                             std::vector<std::string>* badFields = nullptr);
    static std::string Write(const PlayerSession& session);
};

}  // namespace game
