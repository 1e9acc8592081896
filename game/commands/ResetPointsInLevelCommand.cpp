/*
 * Writes straight into the player model, so App::models must exist; nothing is saved here.
 */
#include "game/commands/ResetPointsInLevelCommand.h"

#include "game/app/App.h"
#include "game/models/Models.h"

namespace game {

void ResetPointsInLevelCommand::Call() { App::models->playerModel.pointsInLevel = 0; }

}  // namespace game
