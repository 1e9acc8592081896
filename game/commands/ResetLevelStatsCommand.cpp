/*
 * Clears four counters in place on the model from LevelModelInPlay, whose null result is what
 * makes a call outside a level harmless.
 */
#include "game/commands/ResetLevelStatsCommand.h"

#include "game/app/App.h"
#include "game/commands/LevelCounters.h"
#include "game/level/LevelManager.h"
#include "game/models/LevelModel.h"

namespace game {

void ResetLevelStatsCommand::Call() {
    LevelModel* model = LevelModelInPlay();
    if (!model) return;
    model->dropSpotHit = 0;
    model->cargoValue = 0;
    model->niceStackingValue = 0;
    model->cargoDelivered = 0;
}

}  // namespace game
