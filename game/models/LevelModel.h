#pragma once
#include "game/definitions/LevelDefinition.h"

namespace game {

/// A level's definition and the counters of the level in play (0 on construction).
struct LevelModel {
    const LevelDefinition* levelDefinition;
    int dropSpotHit = 0;
    int cargoValue = 0;         // points from stacked pieces
    int niceStackingValue = 0;  // points from nice stacking
    int cargoDelivered = 0;     // pieces carried over the finish line

    explicit LevelModel(const LevelDefinition& stage) : levelDefinition(&stage) {}
};

}  // namespace game
