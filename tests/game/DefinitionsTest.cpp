/*
 * Builds Definitions from small JSON texts and checks what comes out: the distances in the
 * new-cargo table, the two spellings of the record keys, and the errors for broken input. World
 * and Level put the levels text together, which goes to the constructor along with ship and cargo
 * texts, mostly those of the fixture. Reading and checking both happen inside that constructor, so
 * a broken case only has to construct the object and look at the DefinitionError.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "game/definitions/DefinitionError.h"
#include "game/definitions/Definitions.h"

using namespace game;

namespace {

// `levels` is a comma-separated list of Level results. `keys` must contain %d, where the id goes;
// without it find returns npos and replace throws.
std::string World(int id, const std::string& levels, const std::string& keys = R"("worldId":%d,"portName":"SunnyHarbor")") {
    std::string head = keys;
    head.replace(head.find("%d"), 2, std::to_string(id));
    return "{" + head + R"(,"levels":[)" + levels + "]}";
}
// `cargo` is a list of ids such as 1,2, and "" makes an empty queue. `extra` follows directly
// after the hearts value, so it must begin with a comma.
std::string Level(const std::string& cargo, const std::string& extra = "") {
    return R"({"cargoStack":[)" + cargo + R"(],"shipId":0,"hearts":3)" + extra + "}";
}

TEST(NewCargoTable, DistancesCountThroughWorldBoundaries) {
    // Levels A B C | D E where A and D bring new cargo.
    const std::string levels = "[" + World(0, Level("1") + "," + Level("1") + "," + Level("1,1")) + "," +
                               World(1, Level("2") + "," + Level("1,2")) + "]";
    const Definitions definitions(levels, game_test::kShips, game_test::kCargos);
    const auto& table = definitions.worldDefinitions.nextNewCargo;
    std::vector<int> previous, next;
    std::vector<bool> isNew;
    for (const auto& world : table)
        for (const NewCargo& entry : world) {
            previous.push_back(entry.previousCargoDist);
            next.push_back(entry.nextCargoDist);
            isNew.push_back(entry.isNew);
        }
    // The count is 1 on the level that brings the cargo and goes up until the next arrival: A, B,
    // C give 1, 2, 3, then D starts again at 1.
    EXPECT_EQ(previous, (std::vector<int>{1, 2, 3, 1, 2}));
    // Counts the levels between this one and the next arrival: two after A, one after B, none
    // after C because D follows at once. D and E hold -1, as nothing new comes after them.
    EXPECT_EQ(next, (std::vector<int>{2, 1, 0, -1, -1}));
    EXPECT_EQ(isNew, (std::vector<bool>{true, false, false, true, false})) << "a type seen before, even twice, is not new";
}

TEST(NewCargoTable, EmptyQueueNeverBringsNewCargo) {
    const std::string levels = "[" + World(0, Level("") + "," + Level("1")) + "]";
    const Definitions definitions(levels, game_test::kShips, game_test::kCargos);
    EXPECT_FALSE(definitions.worldDefinitions.nextNewCargo[0][0].isNew);
    // The distance is 0 because the very next level brings type 1.
    EXPECT_EQ(definitions.worldDefinitions.nextNewCargo[0][0].nextCargoDist, 0);
}

TEST(WorldRecords, ConstructorNamesReadTheSameAsFieldNames) {
    const std::string byField = "[" + World(0, Level("1", R"(,"heartScoreModifier":0.5,"niceStackingModifier":0.25)")) + "]";
    // The same record under the other key names: id, port and lev for the world, m1 for the heart
    // modifier and m2 for the stacking modifier.
    const std::string byConstructor =
        R"([{"id":0,"port":"SunnyHarbor","portNameDisplay":"SUNNY","lev":[{"cargoStack":[1],"shipId":0,"hearts":3,"m1":0.5,"m2":0.25}]}])";
    const Definitions a(byField, game_test::kShips, game_test::kCargos);
    const Definitions b(byConstructor, game_test::kShips, game_test::kCargos);
    const WorldDefinition& wa = a.worldDefinitions.worldDefinitions.at(0);
    const WorldDefinition& wb = b.worldDefinitions.worldDefinitions.at(0);
    EXPECT_EQ(wa.portName, wb.portName);
    EXPECT_EQ(wb.portDisplayName, "SUNNY");
    EXPECT_FLOAT_EQ(wb.levels.at(0).heartScoreModifier, 0.5f);
    EXPECT_FLOAT_EQ(wb.levels.at(0).niceStackingModifier, wa.levels.at(0).niceStackingModifier);
}

struct BrokenCase {
    const char* name;
    std::string levels;
    std::string expectInMessage;
};

class BrokenDefinitions : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDefinitions, StopWithAMessageNamingFileAndRule) {
    try {
        Definitions definitions(GetParam().levels, game_test::kShips, game_test::kCargos);
        // FAIL returns from the test and throws nothing, so the handler below runs only for a real
        // DefinitionError. An exception of another type fails the test too.
        FAIL() << "accepted broken definitions";
    } catch (const DefinitionError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Definitions/levels"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expectInMessage), std::string::npos) << message;
    }
}

// The expected text is the offending value where there is one, such as ship 9 or cargo 77, and
// otherwise a word for the field or rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenDefinitions,
    ::testing::Values(
        BrokenCase{"InvalidJson", "[{", "JSON"},
        BrokenCase{"WorldIdsOutOfOrder", "[" + World(1, Level("1")) + "]", "world"},
        BrokenCase{"WorldWithoutLevels", "[" + World(0, "") + "]", "level"},
        BrokenCase{"UnknownShip", "[" + World(0, R"({"cargoStack":[1],"shipId":9,"hearts":3})") + "]", "9"},
        BrokenCase{"UnknownCargo", "[" + World(0, Level("77")) + "]", "77"},
        BrokenCase{"TooManyPieces", "[" + World(0, Level("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1")) + "]", "23"},
        BrokenCase{"HeartsOutOfRange", "[" + World(0, R"({"cargoStack":[1],"shipId":0,"hearts":6})") + "]", "hearts"},
        BrokenCase{"WrongType", "[" + World(0, Level("1", R"(,"speed":"fast")")) + "]", "speed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenDefinitions, TooFewCameraShakeNumbersAndRepeatedIdsStopStartUp) {
    const std::string levels = "[" + World(0, Level("1")) + "]";
    // Two camera shake numbers are too few, and below two ships share id 0. The levels text is
    // valid in both, so it is not what stops them.
    EXPECT_THROW(Definitions(levels, game_test::kShips, R"([{"Id":1,"CameraShakeParams":[0,0]}])"), DefinitionError);
    EXPECT_THROW(Definitions(levels, R"([{"Id":0},{"Id":0}])", game_test::kCargos), DefinitionError);
}

}  // namespace
