/*
 * Assembles the runtime models from the session and the definitions. The world and player models
 * share the session's one progress table, so a change to its contents reaches both.
 */
#include "game/models/Models.h"

#include "game/definitions/Definitions.h"

namespace game {
namespace {

PlayerSession& WithUnlockOption(PlayerSession& session, const Definitions& definitions, bool unlockAllLevels) {
    // Assigns through the pointer: worldModels, initialised earlier, already holds this table and
    // so sees the unlocked levels. It must run before PlayerModel is built, which takes maxWorld
    // from the table's size.
    if (unlockAllLevels) *session.progress = Models::EveryLevel(definitions, true);
    return session;
}

}  // namespace

Models::Models(PlayerSession& session, const Definitions& definitions, bool unlockAllLevels)
    : worldModels(definitions.worldDefinitions.worldDefinitions, session.progress),
      shipModels(definitions.shipDefinitions.shipDefinitions),
      cargoModels(definitions.cargoDefinitions.cargoDefinitions),
      playerModel(WithUnlockOption(session, definitions, unlockAllLevels), definitions.worldDefinitions.worldDefinitions) {}

ProgressTable Models::EveryLevel(const Definitions& definitions, bool unlocked) {
    ProgressTable table;
    const auto& worlds = definitions.worldDefinitions.worldDefinitions;
    // World ids must run from 0 without gaps: with ids 0 and 2, k = 1 makes at() throw.
    for (int k = 0; k < static_cast<int>(worlds.size()); ++k) {
        ProgressTable::Levels& levels = table[k];
        for (int i = 0; i < static_cast<int>(worlds.at(k).levels.size()); ++i) levels.emplace_back(k, i, 0, unlocked, false);
    }
    return table;
}

}  // namespace game
