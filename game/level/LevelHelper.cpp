/*
 * Computes star ratings, maximum scores and heart bonuses from plain numbers and the loaded
 * definitions.
 */
#include "game/level/LevelHelper.h"

#include <cmath>

#include "game/app/App.h"
#include "game/definitions/Definitions.h"

namespace game {

// With a maximum of 300, a score of 199 and correction 1 rate 2, while 200 and correction -1 rate
// 1. A score of 0 with correction -1 gives -1, so that caller must clamp.
int LevelHelper::StarCount(float score, float maxScore, int correction) {
    if (!(maxScore > 0.0f)) return 0;
    const float rating = std::floor((static_cast<float>(correction) + score) / (maxScore / 3.0f));
    // Compared as floats before the cast, so a huge rating cannot overflow the integer.
    if (rating >= static_cast<float>(kMaxStars)) return kMaxStars;
    return static_cast<int>(rating);
}

// Values summing to 300 with both modifiers 0.5 and 3 hearts give a maximum of 600 and 50 per
// heart. `hearts` must not be 0, and unknown ids throw.
std::pair<float, float> LevelHelper::MaxScorePerLevel(int worldId, int levelId) {
    const LevelDefinition& level = App::definitions->worldDefinitions.worldDefinitions.at(worldId).levels.at(size_t(levelId));
    const auto& cargos = App::definitions->cargoDefinitions.cargoDefinitions;
    int sum = 0;
    for (int id : level.cargoStack) sum += cargos.at(id).Value;
    const float base = static_cast<float>(sum);
    const float heartShare = level.heartScoreModifier * base;
    const float maxScore = (heartShare + base) + level.niceStackingModifier * base;
    const float perHeart = heartShare / static_cast<float>(level.hearts);
    return {maxScore, perHeart};
}

int LevelHelper::HeartBonus(float scorePerHeart, int hearts) {
    // std::nearbyint rounds halves to the even neighbour under the default rounding mode.
    return static_cast<int>(std::nearbyint(scorePerHeart * static_cast<float>(hearts)));
}

}  // namespace game
