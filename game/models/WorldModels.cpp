#include "game/models/WorldModels.h"

#include "game/app/App.h"
#include "game/models/Models.h"

namespace game {

void WorldModels::SetCurrentWorld(int worldDefinitionId) {
    if (currentWorld) worldModels[currentWorld->worldDefinitionId] = currentWorld;
    if (!worldDefs->count(worldDefinitionId)) return;
    auto stored = worldModels.find(worldDefinitionId);
    currentWorld = stored != worldModels.end() ? stored->second : std::make_shared<WorldModel>(worldDefinitionId);
}

WorldModel* WorldModels::Find(int worldDefinitionId) const {
    if (currentWorld && currentWorld->worldDefinitionId == worldDefinitionId) return currentWorld.get();
    const auto stored = worldModels.find(worldDefinitionId);
    return stored != worldModels.end() ? stored->second.get() : nullptr;
}

int WorldModels::GetShipModelId(int worldDefinitionId, int stageId) const {
    return worldDefs->at(worldDefinitionId).levels.at(stageId).shipId;
}

bool WorldModels::WorldUnlocked(int id) const { return App::models->playerModel.progress->contains(id); }

}  // namespace game
