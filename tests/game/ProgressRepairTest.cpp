/*
 * Checks two ways of putting a progress table in order: Fit makes it match the world definitions,
 * and Merge joins a second table into the first. Both change the table passed as the first
 * argument. The fitting tests use the definitions built in SetUp, while the merge test needs only
 * its two tables.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/app/ProgressFitting.h"
#include "game/app/ProgressMerge.h"

using namespace game;

namespace {

class ProgressRepair : public game_test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Build();  // world 0 of 3 levels, world 1 of 2
    }
};

TEST_F(ProgressRepair, FittingKeepsWorldsInSequenceAndGivesOneRecordPerLevel) {
    ProgressTable table;
    // Ids are taken from the position and stars are held to 0 to 3, so {5, 9, 7} becomes {0, 0, 3}
    // and -2 becomes 0.
    table[0] = {{5, 9, 7, true, false}, {0, 1, -2, true, false}};  // wrong ids, stars out of range, a level short
    table[1] = {{1, 0, 1, true, false}, {1, 1, 0, false, false}, {1, 2, 0, false, false}};  // one extra record
    table[3] = {{3, 0, 0, true, false}};  // world 2 missing: dropped
    ProgressFitting::Fit(table, App::definitions->worldDefinitions);

    ASSERT_EQ(table.size(), 2u);
    ASSERT_EQ(table.at(0).size(), 3u);
    EXPECT_EQ(table.at(0)[0], LevelDataDefinition(0, 0, 3, true, false));
    EXPECT_EQ(table.at(0)[1], LevelDataDefinition(0, 1, 0, true, false));
    EXPECT_FALSE(table.at(0)[2].unlocked) << "the level before it has no star";
    EXPECT_EQ(table.at(1).size(), 2u);
}

TEST_F(ProgressRepair, FirstAddedLevelOpensAfterAStarredLevel) {
    ProgressTable table;
    // One record grows to three: level 1 opens because level 0 has 2 stars, and level 2 stays
    // locked because the added level 1 has none.
    table[0] = {{0, 0, 2, true, false}};
    ProgressFitting::Fit(table, App::definitions->worldDefinitions);
    EXPECT_TRUE(table.at(0)[1].unlocked);
    EXPECT_FALSE(table.at(0)[2].unlocked);
}

TEST(ProgressMergeTest, TwoPhonesKeepEveryWorldTheBestStarsAndEveryUnlock) {
    ProgressTable phone;
    phone[0] = {{0, 0, 3, true, false}, {0, 1, 0, true, false}, {0, 2, 0, false, false}};
    ProgressTable cloud;
    cloud[0] = {{0, 0, 1, true, false}, {0, 1, 2, true, false}, {0, 2, 0, true, false}};
    cloud[1] = {{1, 0, 0, true, false}};
    // Level by level the higher star count wins, 3 over 1 and 2 over 0, and a level open in either
    // table is open afterwards. World 1 exists only in the cloud table and is taken over.
    ProgressMerge::Merge(phone, cloud);
    ASSERT_EQ(phone.size(), 2u);
    EXPECT_EQ(phone.at(0)[0].stars, 3);
    EXPECT_EQ(phone.at(0)[1].stars, 2);
    EXPECT_TRUE(phone.at(0)[2].unlocked);
    EXPECT_TRUE(phone.at(1)[0].unlocked);
}

}  // namespace
