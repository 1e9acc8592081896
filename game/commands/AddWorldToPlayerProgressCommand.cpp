/*
 * Creates the progress entry of a world from its definition, one record per defined level in index
 * order.
 */
#include "game/commands/AddWorldToPlayerProgressCommand.h"

#include "game/app/App.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"

namespace game {

void AddWorldToPlayerProgressCommand::Call() {
    ProgressTable& progress = *App::models->playerModel.progress;
    // An existing entry is left as it is, so a repeated call cannot reset progress.
    if (progress.contains(worldId)) return;
    WorldModels& worlds = App::models->worldModels;
    if (!worlds.worldModels.contains(worldId)) worlds.SetCurrentWorld(worldId);
    const auto& definitions = App::definitions->worldDefinitions.worldDefinitions;
    auto definition = definitions.find(worldId);
    if (definition == definitions.end()) return;
    std::vector<LevelDataDefinition> levels;
    for (size_t i = 0; i < definition->second.levels.size(); ++i)
        levels.emplace_back(worldId, int(i), 0, worldId == 0 && i == 0, false);
    // Stored only once the list is complete; an undefined world gets no entry.
    progress[worldId] = std::move(levels);
}

}  // namespace game
