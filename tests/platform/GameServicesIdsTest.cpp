/*
 * Checks how service constants are mapped to ids, first with the resource file in the source tree
 * and then with inline JSON and bad input. Load takes a directory and Parse takes text; both yield
 * a table that may be empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "platform/GameServicesIds.h"

namespace {

using platform::GameServicesIds;

TEST(GameServicesIds, TheShippedFileMapsTheSixConstantsToSixteenCharacterIds) {
    const GameServicesIds ids = GameServicesIds::Load(QS_SOURCE_DIR "/resources");
    const char* constants[] = {"achievement_10_cargo_stacked",  "achievement_100_cargo_stacked",
                               "achievement_1000_cargo_stacked", "achievement_one_level_beaten",
                               "achievement_50_levels_done",     "leaderboard_max_stars_collected"};
    std::set<std::string> distinct;
    for (const char* constant : constants) {
        SCOPED_TRACE(constant);
        const auto id = ids.Find(constant);
        // Must be an ASSERT, because the next lines dereference the optional.
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(id->size(), 16u);
        distinct.insert(*id);
    }
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(ids.size(), 6u);
}

TEST(GameServicesIds, EntriesThatAreNotSixteenCharacterIdsAreLeftOut) {
    engine::Log::SetEcho(false);
    // "path" and "dots" are both 16 characters long, so they are refused for their characters;
    // "short" fails on length and "number" on type.
    const GameServicesIds ids = GameServicesIds::Parse(
        R"({"good": "ABCDEFGHIJKLMNOP", "short": "ABC", "path": "../../etc/passwd", "number": 5, "dots": "ABCDEFGH.JKLMNOP"})");
    EXPECT_EQ(ids.Find("good"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(GameServicesIds::Parse("not json").size(), 0u);
    // A missing directory gives an empty table, not an exception.
    EXPECT_EQ(GameServicesIds::Load("/nonexistent").size(), 0u);
    engine::Log::SetEcho(true);
}

}  // namespace
