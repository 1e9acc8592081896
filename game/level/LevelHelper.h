#pragma once
#include <utility>

namespace game {

/// Star and maximum-score formulas of a level; no state.
class LevelHelper {
public:
    static constexpr int kMaxStars = 3;

    /// The largest integer not above (correction + score) / (maxScore / 3), in single precision,
    /// and never above 3 (a level whose maxScore is 3 or less would otherwise rate a full score with
    /// 4 stars). Callers pass correction 1 to rate a result and −1 for the star-mode loss. A
    /// maxScore of 0 or less rates 0.
    static int StarCount(float score, float maxScore, int correction);

    /// (maximum score, score per heart) of level `levelId` of world `worldId`, from its definition
    /// alone: S = sum of the cargo values, h = heartScoreModifier × S, max = (h + S) +
    /// niceStackingModifier × S, per heart = h / hearts.
    static std::pair<float, float> MaxScorePerLevel(int worldId, int levelId);

    /// The heart bonus `scorePerHeart × hearts`, rounded to the nearest integer, halves to even.
    static int HeartBonus(float scorePerHeart, int hearts);
};

}  // namespace game
