#include "game/app/ProgressMerge.h"

#include <algorithm>

namespace game {

void ProgressMerge::Merge(ProgressTable& into, const ProgressTable& other) {
    if (&into == &other) return;
    for (const auto& [worldId, otherLevels] : other) {
        std::vector<LevelDataDefinition>& levels = into[worldId];
        for (size_t i = 0; i < otherLevels.size(); ++i) {
            const LevelDataDefinition& theirs = otherLevels[i];
            if (i >= levels.size()) {
                levels.push_back(theirs);
                continue;
            }
            LevelDataDefinition& ours = levels[i];
            ours.stars = std::max(ours.stars, theirs.stars);
            ours.unlocked = ours.unlocked || theirs.unlocked;
            ours.skipped = ours.skipped || theirs.skipped;
        }
    }
}

}  // namespace game
