/*
 * Pins down the scoring arithmetic of LevelHelper: stars from a score, the bonus for remaining
 * hearts, and a level's maximum score with its share per heart. The first two are checked with
 * plain numbers, while the maximum is worked out from the level data that LevelDataFixture
 * provides.
 */
#include <gtest/gtest.h>

#include "game/level/LevelHelper.h"
#include "tests/game/LevelTestData.h"

using game::LevelHelper;

namespace {

struct StarCase {
    float score;
    float maxScore;
    // Points added to the score before it is rated; -1 makes the thresholds stricter.
    int correction;
    int stars;
};

class StarCountTest : public ::testing::TestWithParam<StarCase> {};

// At a maximum of 30 a star takes 10 points: 8 + 1 = 9 earns none, 9 + 1 = 10 earns one, and 20 -
// 1 = 19 only one. A maximum of 0 rates 0 stars.
TEST_P(StarCountTest, RatesTheScore) {
    const StarCase c = GetParam();
    EXPECT_EQ(LevelHelper::StarCount(c.score, c.maxScore, c.correction), c.stars)
        << "score " << c.score << " of " << c.maxScore << " correction " << c.correction;
}

INSTANTIATE_TEST_SUITE_P(Table, StarCountTest,
                         ::testing::Values(StarCase{9, 30, 1, 1}, StarCase{8, 30, 1, 0}, StarCase{19, 30, 1, 2},
                                           StarCase{18, 30, 1, 1}, StarCase{29, 30, 1, 3}, StarCase{28, 30, 1, 2},
                                           StarCase{30, 30, 1, 3},
                                           // A full score of a small level would rate 4 without the cap.
                                           StarCase{3, 3, 1, 3}, StarCase{2, 2, 1, 3}, StarCase{0, 0, 1, 0},
                                           StarCase{25, 30, -1, 2}, StarCase{20.5f, 30, -1, 1}, StarCase{20, 30, -1, 1},
                                           StarCase{10, 30, -1, 0}));

TEST(HeartBonusTest, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(LevelHelper::HeartBonus(2.5f, 1), 2);
    EXPECT_EQ(LevelHelper::HeartBonus(3.5f, 1), 4);
    // The product is rounded, not the share: 5/3 * 2 = 3.33 gives 3, whereas rounding 5/3 first
    // would give 4.
    EXPECT_EQ(LevelHelper::HeartBonus(5.0f / 3.0f, 2), 3);
    EXPECT_EQ(LevelHelper::HeartBonus(5.0f / 3.0f, 3), 5);
    EXPECT_EQ(LevelHelper::HeartBonus(5.0f / 3.0f, 0), 0);
}

class MaxScoreTest : public level_test::LevelDataFixture {};

TEST_F(MaxScoreTest, WorkedExample) {
    const auto [maxScore, perHeart] = LevelHelper::MaxScorePerLevel(0, 0);
    EXPECT_FLOAT_EQ(maxScore, 17.0f);
    EXPECT_FLOAT_EQ(perHeart, 5.0f / 3.0f);
}

TEST_F(MaxScoreTest, ZeroModifiersGiveTheCargoValueAndNoHeartShare) {
    const auto [maxScore, perHeart] = LevelHelper::MaxScorePerLevel(1, 0);
    EXPECT_FLOAT_EQ(maxScore, 4.0f);
    EXPECT_FLOAT_EQ(perHeart, 0.0f);
}

}  // namespace
