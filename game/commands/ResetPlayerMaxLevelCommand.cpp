/*
 * Writes straight into the player model, so App::models must exist; nothing is saved here.
 */
#include "game/commands/ResetPlayerMaxLevelCommand.h"

#include "game/app/App.h"
#include "game/models/Models.h"

namespace game {

void ResetPlayerMaxLevelCommand::Call() { App::models->playerModel.maxLevel = 0; }

}  // namespace game
