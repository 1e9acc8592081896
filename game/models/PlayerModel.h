#pragma once
#include <map>
#include <memory>

#include "game/definitions/WorldDefinition.h"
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
    /// Shares the session's progress table; `worlds` (the world definitions) must outlive it.
    PlayerModel(const PlayerSession& session, const std::map<int, WorldDefinition>& worlds);

    /// False when the world has no progress; else the level's unlocked flag.
    bool levelUnlocked(int worldId, int levelId) const;
    /// The level the start screen scrolls to in a world (a model built with the world definitions).
    int maxLevelInWorld(int worldIndex) const;
    /// Worlds in the progress minus one, at least 0, as of now.
    int GetMaxWorld() const;

private:
    const std::map<int, WorldDefinition>* _worlds = nullptr;
};

}  // namespace game
