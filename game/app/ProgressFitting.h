#pragma once

#include "game/models/ProgressTable.h"

namespace game {

class WorldDefinitions;

/// Fits a stored progress table to the definitions so that no query can index out of range.
class ProgressFitting {
public:
    static constexpr int kMaxStars = 3;

    /// Keeps worlds 0, 1, … up to the first that is missing from the table or from the definitions;
    /// later worlds are dropped with a log line. Every kept world gets exactly one record per
    /// defined level, rewritten to its world and level ids, stars clamped to 0 to 3; extra records
    /// are dropped; missing levels are added locked, except that the first added one is unlocked
    /// when the stored level before it has a star, or when the world's list was empty (an open
    /// world's first level is always playable).
    static void Fit(ProgressTable& progress, const WorldDefinitions& definitions);
};

}  // namespace game
