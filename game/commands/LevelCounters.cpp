/*
 * Resolves the level index to a model, checking the manager, the models, the world and both ends
 * of the index range on the way.
 */
#include "game/commands/LevelCounters.h"

#include "game/app/App.h"
#include "game/level/LevelManager.h"
#include "game/models/Models.h"

namespace game {

LevelModel* LevelModelInPlay() {
    LevelManager* level = App::levelManager.Get();
    if (!level || !App::models) return nullptr;
    WorldModel* world = App::models->worldModels.currentWorld.get();
    if (!world || level->currentLevel < 0 || level->currentLevel >= int(world->levels.size())) return nullptr;
    // This points into the world's own list, so fetch it anew for each use.
    return &world->levels[size_t(level->currentLevel)];
}

}  // namespace game
