/*
 * Applies a score change, which may be negative.
 */
#include "game/commands/IncreaseScoreCommand.h"

#include "game/app/App.h"
#include "game/level/LevelManager.h"

namespace game {

void IncreaseScoreCommand::Call() {
    LevelManager* level = App::levelManager.Get();
    if (!level) return;
    level->score += static_cast<float>(increaseValue);
    if (level->score > level->maxScore) level->score = level->maxScore;
    if (level->score < 0.0f) level->score = 0.0f;
    // Raised after clamping, so listeners read the final score: 95 plus 10 with maximum 100 gives
    // 100.
    level->onScoreChange.Invoke();
}

}  // namespace game
