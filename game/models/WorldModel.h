#pragma once
#include <vector>

#include "game/definitions/WorldDefinition.h"
#include "game/models/LevelModel.h"

namespace game {

/// A world's levels with their play counters, one per level of its definition.
struct WorldModel {
    int worldDefinitionId = 0;
    std::vector<LevelModel> levels;

    /// One level model per level of `definition`, the definition of world `worldId`.
    WorldModel(int worldId, const WorldDefinition& definition);
};

}  // namespace game
