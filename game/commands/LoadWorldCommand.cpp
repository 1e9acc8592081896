/*
 * Passes worldId on to the world models; App::models must already exist.
 */
#include "game/commands/LoadWorldCommand.h"

#include "game/app/App.h"
#include "game/models/Models.h"

namespace game {

void LoadWorldCommand::Call() { App::models->worldModels.SetCurrentWorld(worldId); }

}  // namespace game
