/*
 * Turns the current score into stars and raises the stored count in the local progress if the new
 * one is higher.
 */
#include "game/commands/SavePlayerStatsCommand.h"

#include "game/app/App.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "game/models/Models.h"

namespace game {

void SavePlayerStatsCommand::Call() {
    LevelManager* level = App::levelManager.Get();
    if (!level || !App::models) return;
    const int stars = LevelHelper::StarCount(level->score, level->maxScore, 1);
    LevelDataDefinition& entry = App::GetLocalProgress(level->currentWorld).at(size_t(level->currentLevel));
    // An equal count returns too, so replaying without a gain causes no save.
    if (entry.stars >= stars) return;
    entry.stars = stars;
    App::SavePlayerStats();
}

}  // namespace game
