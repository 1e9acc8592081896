#pragma once

namespace game {

/// One level's stored progress.
struct LevelDataDefinition {
    int worldId;
    int levelId;
    int stars;  // best star count, 0 to 3
    bool unlocked;
    bool skipped;  // carried through loading and saving; nothing sets it

    LevelDataDefinition(int worldId, int levelId, int stars, bool unlocked, bool skipped)
        : worldId(worldId), levelId(levelId), stars(stars), unlocked(unlocked), skipped(skipped) {}
    bool operator==(const LevelDataDefinition&) const = default;
};

}  // namespace game
