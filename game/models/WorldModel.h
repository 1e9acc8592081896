#pragma once
#include <vector>

#include "game/models/LevelModel.h"

namespace game {

/// A world's levels with their play counters, one per level of its definition.
struct WorldModel {
    int worldDefinitionId = 0;
    std::vector<LevelModel> levels;

    /// Reads the world's definition from App::definitions.
    explicit WorldModel(int worldId);
};

}  // namespace game
