/*
 * Makes a stored progress table match the game's definitions, so later lookups by world and level
 * find a record. Fit walks the worlds from 0 up to the first gap, lets FitWorld repair each one,
 * then erases the rest.
 */
#include "game/app/ProgressFitting.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/definitions/WorldDefinitions.h"

namespace game {

namespace {

void FitWorld(int worldId, std::vector<LevelDataDefinition>& levels, int levelCount) {
    size_t stored = std::min(levels.size(), size_t(levelCount));
    // Stored is at most the present size, so this only cuts: 5 records for 3 levels become 3.
    levels.resize(stored, LevelDataDefinition(0, 0, 0, false, false));
    for (size_t i = 0; i < stored; ++i) {
        LevelDataDefinition& level = levels[i];
        level.worldId = worldId;
        level.levelId = int(i);
        level.stars = std::clamp(level.stars, 0, ProgressFitting::kMaxStars);
    }
    // Read before anything is appended, while back() is still the last stored level; the empty
    // test guards back(). With 2 stored, the second starred, and 4 defined, level index 2 is added
    // unlocked and 3 locked.
    bool unlockFirstAdded = stored == 0 || levels.back().stars > 0;
    for (int i = int(stored); i < levelCount; ++i) {
        levels.emplace_back(worldId, i, 0, unlockFirstAdded, false);
        unlockFirstAdded = false;
    }
}

}  // namespace

void ProgressFitting::Fit(ProgressTable& progress, const WorldDefinitions& definitions) {
    const auto& worlds = definitions.worldDefinitions;
    int kept = 0;
    while (progress.contains(kept) && worlds.contains(kept)) {
        FitWorld(kept, progress[kept], int(worlds.at(kept).levels.size()));
        ++kept;
    }
    size_t dropped = 0;
    for (auto it = progress.begin(); it != progress.end();) {
        if (it->first >= 0 && it->first < kept) {
            ++it;
        } else {
            // erase returns the next entry, so the loop advances in one branch or the other.
            it = progress.erase(it);
            ++dropped;
        }
    }
    if (dropped > 0)
        engine::Log::Warning("Player session: dropped " + std::to_string(dropped) +
                             " stored world(s) that do not follow on from world " + std::to_string(kept - 1) +
                             " or that the definitions do not have");
}

}  // namespace game
