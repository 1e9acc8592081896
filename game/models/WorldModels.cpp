/*
 * Switches between worlds and keeps the model of each one left, so its counters are there on
 * return.
 */
#include "game/models/WorldModels.h"


namespace game {

void WorldModels::SetCurrentWorld(int worldDefinitionId) {
    // Runs before the id check, so an unknown id still stores the current world.
    if (currentWorld) worldModels[currentWorld->worldDefinitionId] = currentWorld;
    if (!worldDefs->count(worldDefinitionId)) return;
    auto stored = worldModels.find(worldDefinitionId);
    currentWorld = stored != worldModels.end() ? stored->second : std::make_shared<WorldModel>(worldDefinitionId, worldDefs->at(worldDefinitionId));
}

WorldModel* WorldModels::Find(int worldDefinitionId) const {
    // Checked first because a newly made model enters the map only at the next change.
    if (currentWorld && currentWorld->worldDefinitionId == worldDefinitionId) return currentWorld.get();
    const auto stored = worldModels.find(worldDefinitionId);
    return stored != worldModels.end() ? stored->second.get() : nullptr;
}

int WorldModels::GetShipModelId(int worldDefinitionId, int stageId) const {
    return worldDefs->at(worldDefinitionId).levels.at(stageId).shipId;
}

bool WorldModels::WorldUnlocked(int id) const { return _progress->contains(id); }

}  // namespace game
