/*
 * Counts one delivered piece, looking the level model up afresh on each call; null ends the call
 * uncounted.
 */
#include "game/commands/IncreaseDeliveredCargoCommand.h"

#include "game/app/App.h"
#include "game/commands/LevelCounters.h"
#include "game/level/LevelManager.h"
#include "game/models/LevelModel.h"

namespace game {

void IncreaseDeliveredCargoCommand::Call() {
    LevelModel* model = LevelModelInPlay();
    if (!model) return;
    model->cargoDelivered += 1;
}

}  // namespace game
