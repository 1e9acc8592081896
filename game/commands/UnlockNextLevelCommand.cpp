/*
 * Moves the player's progress one level on, checking the definitions for what exists and the
 * progress table for what is already open.
 */
#include "game/commands/UnlockNextLevelCommand.h"

#include "game/app/App.h"
#include "game/commands/AddWorldToPlayerProgressCommand.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"

namespace game {

namespace {

void AddWorld(int worldId) {
    AddWorldToPlayerProgressCommand add;
    add.worldId = worldId;
    add.Call();
}

// An absent world or an index outside its list is ignored, so callers need no check of their own.
void Unlock(ProgressTable& progress, int worldId, int levelId) {
    auto world = progress.find(worldId);
    if (world == progress.end() || levelId < 0 || levelId >= int(world->second.size())) return;
    world->second[size_t(levelId)].unlocked = true;
}

}  // namespace

void UnlockNextLevelCommand::Call() {
    ProgressTable& progress = *App::models->playerModel.progress;
    const auto& definitions = App::definitions->worldDefinitions.worldDefinitions;
    auto definition = definitions.find(doneWorldId);
    // A world without a definition counts as having 0 levels, which sends the call on to the next
    // world.
    int levelCount = definition == definitions.end() ? 0 : int(definition->second.levels.size());
    if (!progress.contains(doneWorldId)) AddWorld(doneWorldId);
    // With 10 levels, finishing level 8 unlocks 9; finishing 9 gives 10 < 10, which fails, and the
    // next world opens.
    if (doneLevelId + 1 < levelCount) {
        Unlock(progress, doneWorldId, doneLevelId + 1);
        return;
    }
    int nextWorld = doneWorldId + 1;
    if (progress.contains(nextWorld) || !definitions.contains(nextWorld)) return;
    AddWorld(nextWorld);
    Unlock(progress, nextWorld, 0);
}

}  // namespace game
