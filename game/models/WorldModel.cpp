#include "game/models/WorldModel.h"

#include "game/app/App.h"
#include "game/definitions/Definitions.h"

namespace game {

WorldModel::WorldModel(int worldId) : worldDefinitionId(worldId) {
    for (const LevelDefinition& level : App::definitions->worldDefinitions.worldDefinitions.at(worldId).levels)
        levels.emplace_back(level);
}

}  // namespace game
