/*
 * Answers questions about the player's progress from the shared table, with the world definitions
 * supplying the level counts.
 */
#include "game/models/PlayerModel.h"

#include <algorithm>


namespace game {

PlayerModel::PlayerModel() : progress(std::make_shared<ProgressTable>()) {}

PlayerModel::PlayerModel(const PlayerSession& session, const std::map<int, WorldDefinition>& worlds)
    : progress(session.progress),
      maxWorld(std::max(static_cast<int>(session.progress->size()) - 1, 0)),
      privacyPolicyAgreed(session.privacyPolicyAgreed),
      canRevive(false),
      version(session.version),
      _worlds(&worlds) {}

bool PlayerModel::levelUnlocked(int worldId, int levelId) const {
    auto world = progress->find(worldId);
    // A missing world gives false, but a level id outside the world's list throws.
    return world != progress->end() && world->second.at(levelId).unlocked;
}

int PlayerModel::GetMaxWorld() const { return std::max(static_cast<int>(progress->size()) - 1, 0); }

// Finds the first unlocked level followed by a locked one: unlocked, unlocked, locked gives 1. If
// the last level is reached and unlocked, the result is that level, or 0 once the next world has
// progress.
int PlayerModel::maxLevelInWorld(int worldIndex) const {
    const int n = static_cast<int>(_worlds->at(worldIndex).levels.size());
    if (n < 1) return 0;
    // Throws for a world without progress; a world defined without levels has already returned 0.
    const ProgressTable::Levels& levels = progress->at(worldIndex);
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n && levels.at(i).unlocked && !levels.at(i + 1).unlocked) return i;
        if (i == n - 1 && levels.at(i).unlocked) return progress->contains(worldIndex + 1) ? 0 : n - 1;
    }
    return 0;
}

}  // namespace game
