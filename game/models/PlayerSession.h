#pragma once
#include <memory>

#include "game/models/ProgressTable.h"

namespace game {

/// The persisted session: consent, progress and the session format generation (1: heart mode).
struct PlayerSession {
    bool privacyPolicyAgreed = false;
    std::shared_ptr<ProgressTable> progress = std::make_shared<ProgressTable>();
    int version = 1;

    /// A fresh session: not agreed, empty progress, version 1.
    PlayerSession() = default;
    /// Stores the three values as given; the progress table is shared, not copied.
    PlayerSession(bool agreed, std::shared_ptr<ProgressTable> table, int sessionVersion)
        : privacyPolicyAgreed(agreed), progress(std::move(table)), version(sessionVersion) {}
};

}  // namespace game
