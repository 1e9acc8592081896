/*
 * Joins two progress tables so that neither side loses stars, unlocks or skips, and does the same
 * for two session documents by reading, merging and writing them back.
 */
#include "game/app/ProgressMerge.h"

#include <algorithm>

#include "game/app/SessionDocument.h"

namespace game {

void ProgressMerge::Merge(ProgressTable& into, const ProgressTable& other) {
    if (&into == &other) return;
    for (const auto& [worldId, otherLevels] : other) {
        // Creates an empty list for a world only the other side has, so all its levels are then
        // appended.
        std::vector<LevelDataDefinition>& levels = into[worldId];
        for (size_t i = 0; i < otherLevels.size(); ++i) {
            const LevelDataDefinition& theirs = otherLevels[i];
            if (i >= levels.size()) {
                // Here i equals levels.size(), so the appended record keeps its position.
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

std::string ProgressMerge::MergeDocuments(const std::string& preferred, const std::string& other) {
    std::optional<PlayerSession> first = SessionDocument::Read(preferred);
    const std::optional<PlayerSession> second = SessionDocument::Read(other);
    if (!first && !second) return preferred;
    if (!first) return other;
    if (second) Merge(*first->progress, *second->progress);
    return SessionDocument::Write(*first);
}

}  // namespace game
