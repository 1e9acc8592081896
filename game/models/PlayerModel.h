#pragma once
#include <memory>

#include "game/models/PlayerSession.h"

namespace game {

class PlayerModel {
public:
    int pointsInLevel = 0;
    std::shared_ptr<ProgressTable> progress;  // the same table as the session's
    int maxLevel = 0;
    int maxWorld = 0;  // furthest world when the model was built; not updated during the run
    bool privacyPolicyAgreed = false;
    bool canRevive = true;
    int version = 1;

    PlayerModel();
    explicit PlayerModel(const PlayerSession& session);

    /// False when the world has no progress; else the level's unlocked flag.
    bool levelUnlocked(int worldId, int levelId) const;
    /// The level the start screen scrolls to in a world.
    int maxLevelInWorld(int worldIndex) const;
    /// Worlds in the progress minus one, at least 0, as of now.
    int GetMaxWorld() const;
};

}  // namespace game
