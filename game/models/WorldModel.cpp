/*
 * Builds the level models in definition order, each pointing into the definition's own level list.
 */
#include "game/models/WorldModel.h"


namespace game {

WorldModel::WorldModel(int worldId, const WorldDefinition& definition) : worldDefinitionId(worldId) {
    for (const LevelDefinition& level : definition.levels)
        levels.emplace_back(level);
}

}  // namespace game
