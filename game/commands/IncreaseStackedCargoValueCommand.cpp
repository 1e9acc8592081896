/*
 * Adds a piece's value to the level model's total; cargoValue must be set before Call, as it
 * defaults to 0.
 */
#include "game/commands/IncreaseStackedCargoValueCommand.h"

#include "game/app/App.h"
#include "game/commands/LevelCounters.h"
#include "game/level/LevelManager.h"
#include "game/models/LevelModel.h"

namespace game {

void IncreaseStackedCargoValueCommand::Call() {
    LevelModel* model = LevelModelInPlay();
    if (!model) return;
    model->cargoValue += cargoValue;
}

}  // namespace game
