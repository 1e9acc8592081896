/*
 * Pays the stacking reward into the level model, reading the amount from the level manager at call
 * time.
 */
#include "game/commands/IncreaseNiceStackingValueCommand.h"

#include "game/app/App.h"
#include "game/commands/LevelCounters.h"
#include "game/level/LevelManager.h"
#include "game/models/LevelModel.h"

namespace game {

void IncreaseNiceStackingValueCommand::Call() {
    LevelModel* model = LevelModelInPlay();
    if (!model) return;
    model->niceStackingValue += App::levelManager->niceStackingReward;
}

}  // namespace game
