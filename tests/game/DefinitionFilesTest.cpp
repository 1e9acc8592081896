// The definition files the game ships: they load, pass every check start-up makes, and their
// content keeps the promises the levels rely on (easy start, gentle rise, new cargo every few levels).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/definitions/DefinitionLoader.h"
#include "game/definitions/Definitions.h"

namespace game {
namespace {

// Turns a definition name into the text of resources/<name>.json under the source tree, in the
// form DefinitionLoader::Load wants its reader. A file that cannot be opened gives nullopt, not
// "", so a missing file stays distinct from an empty one.
std::optional<std::string> ReadShipped(const std::string& name) {
    std::ifstream file(std::filesystem::path(QS_SOURCE_DIR) / "resources" / (name + ".json"), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Levels of every world in play order, through world boundaries.
std::vector<const LevelDefinition*> LevelsInOrder(const Definitions& definitions) {
    // The pointers lead into the level vectors of `definitions`, so the result is good only while
    // that object lives and its levels are not added to or removed.
    std::vector<const LevelDefinition*> levels;
    // The result follows the container's own iteration order over world ids. The tests that
    // compare neighbouring levels rely on that being play order.
    for (const auto& [id, world] : definitions.worldDefinitions.worldDefinitions)
        for (const LevelDefinition& level : world.levels) levels.push_back(&level);
    return levels;
}

// Runs each TEST_P below once per mode: the parameter goes to DefinitionLoader::Load as its first
// argument. The definitions are loaded anew for each test, so no test sees another's changes.
class ShippedDefinitions : public ::testing::TestWithParam<bool> {
protected:
    // A load that throws fails the test here, before its body runs, so the bodies use
    // `definitions` without a null check.
    void SetUp() override { definitions = DefinitionLoader::Load(GetParam(), &ReadShipped); }
    // A piece is plain when its type names no behaviour script. at() throws on an id without a
    // type, so a queue with a stray id fails the test.
    bool IsPlain(int cargoId) const {
        return definitions->cargoDefinitions.cargoDefinitions.at(cargoId).BehaviorScript.empty();
    }

    std::unique_ptr<Definitions> definitions;
};

// The second argument names the runs, so a failure reads
// BothModes/ShippedDefinitions.QueuesFitTheirShips/HeartMode instead of ending in a bare 0 or 1.
INSTANTIATE_TEST_SUITE_P(BothModes, ShippedDefinitions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HeartMode" : "StarMode"; });

TEST_P(ShippedDefinitions, HoldFiveNamedPortsOfTwelveLevels) {
    const std::vector<std::pair<std::string, std::string>> ports = {{"SunnyHarbor", "SUNNY HARBOR"},
                                                                    {"NorthFjord", "NORTH FJORD"},
                                                                    {"TropicLagoon", "TROPIC LAGOON"},
                                                                    {"SteelDock", "STEEL DOCK"},
                                                                    {"IcyBay", "ICY BAY"}};
    const auto& worlds = definitions->worldDefinitions.worldDefinitions;
    // Stops the test on a wrong count: with too few worlds at(w) would throw below, and with too
    // many the extra ones would go unchecked. The position in `ports` is the world id.
    ASSERT_EQ(worlds.size(), ports.size());
    for (int w = 0; w < int(ports.size()); ++w) {
        EXPECT_EQ(worlds.at(w).portName, ports[w].first);
        EXPECT_EQ(worlds.at(w).portDisplayName, ports[w].second);
        EXPECT_EQ(worlds.at(w).levels.size(), 12u) << "world " << w;
    }
}

TEST_P(ShippedDefinitions, EveryLevelFitsThePortGridWithOneToFiveHearts) {
    for (const LevelDefinition* level : LevelsInOrder(*definitions)) {
        EXPECT_GE(level->cargoStack.size(), 1u);
        EXPECT_LE(int(level->cargoStack.size()), Definitions::kMaxCargoStack);
        EXPECT_GE(level->hearts, 1);
        EXPECT_LE(level->hearts, 5);
        EXPECT_GT(level->speed, 0.0f);
        EXPECT_GT(level->shipSpeed, 0.0f);
    }
}

TEST_P(ShippedDefinitions, EveryLevelCanRateThreeStars) {
    // A maximum score of 3 or less would rate a full score with four stars.
    for (const LevelDefinition* level : LevelsInOrder(*definitions)) {
        // A cargo id queued twice adds its Value twice, since the sum runs over pieces and not
        // over types.
        int base = 0;
        for (int cargoId : level->cargoStack) base += definitions->cargoDefinitions.cargoDefinitions.at(cargoId).Value;
        // Both modifiers add to the same factor and do not multiply each other. A base of 2 with
        // modifiers 0.5 and 0.25 gives 2 * 1.75 = 3.5 and passes; a base of 3 without modifiers
        // gives exactly 3 and fails.
        float maxScore = base * (1.0f + level->heartScoreModifier + level->niceStackingModifier);
        EXPECT_GT(maxScore, 3.0f);
    }
}

TEST_P(ShippedDefinitions, FirstLevelsAreShortQueuesOfPlainLightPieces) {
    std::vector<const LevelDefinition*> levels = LevelsInOrder(*definitions);
    // Needs at least five levels in the list. With the twelve per world checked above, all five
    // belong to the first world.
    for (int i = 0; i < 5; ++i) {
        const LevelDefinition& level = *levels[size_t(i)];
        EXPECT_LE(level.cargoStack.size(), 6u) << "level " << i;
        EXPECT_FALSE(level.rotation || level.momentum || level.increasingSpeed) << "level " << i;
        for (int cargoId : level.cargoStack) {
            EXPECT_TRUE(IsPlain(cargoId)) << "level " << i;
            EXPECT_LE(definitions->cargoDefinitions.cargoDefinitions.at(cargoId).Value, 15) << "level " << i;
        }
    }
}

/// Levels of world `w` in play order.
std::vector<const LevelDefinition*> LevelsOf(const Definitions& definitions, int w) {
    std::vector<const LevelDefinition*> levels;
    for (const LevelDefinition& level : definitions.worldDefinitions.worldDefinitions.at(w).levels) levels.push_back(&level);
    return levels;
}

// Compares each level with the one just before it, also from the last level of a world to the
// first of the next. Equal values pass. The piece speed is left out, because it may drop inside a
// world; the next test has its own rules for it.
TEST_P(ShippedDefinitions, HeartsAndRewardsNeverFallAndTheLastLevelPlaysEveryRule) {
    std::vector<const LevelDefinition*> levels = LevelsInOrder(*definitions);
    for (size_t i = 1; i < levels.size(); ++i) {
        const LevelDefinition& before = *levels[i - 1];
        const LevelDefinition& level = *levels[i];
        EXPECT_GE(level.shipSpeed, before.shipSpeed) << "level " << i;
        EXPECT_GE(level.hearts, before.hearts) << "level " << i;
        EXPECT_GE(level.heartScoreModifier, before.heartScoreModifier) << "level " << i;
        EXPECT_GE(level.niceStackingModifier, before.niceStackingModifier) << "level " << i;
    }
    // The last entry is the final level of the final world, the only level that must switch on all
    // three rules together.
    const LevelDefinition& last = *levels.back();
    EXPECT_TRUE(last.rotation && last.momentum && last.increasingSpeed);
}

TEST_P(ShippedDefinitions, SpeedRisesWorldByWorldInStepsAPlayerFeels) {
    // Starts at zero, so the first world passes with any positive speed and each later one must
    // beat the top of the world before it.
    float worldTop = 0.0f;
    const int worlds = static_cast<int>(definitions->worldDefinitions.worldDefinitions.size());
    for (int w = 0; w < worlds; ++w) {
        // The set sorts the speeds and drops repeats, so neighbours in it are the distinct steps.
        // Speeds 1.2, 1.0, 1.2 and 1.3 leave 1.0, 1.2 and 1.3, with gaps of 0.2 and 0.1.
        std::set<float> steps;
        float top = 0.0f;
        for (const LevelDefinition* level : LevelsOf(*definitions, w)) {
            top = std::max(top, level->speed);
            // A level of rising speed counts towards the world's top but not as a step, as its
            // pieces do not keep to one speed.
            if (!level->increasingSpeed) steps.insert(level->speed);
        }
        EXPECT_GT(top, worldTop) << "world " << w;
        worldTop = top;
        EXPECT_GE(steps.size(), 2u) << "world " << w;
        for (auto it = std::next(steps.begin()); it != steps.end(); ++it)
            EXPECT_GE(*it - *std::prev(it), 0.1f - 1e-4f) << "world " << w << ": a step of " << *it - *std::prev(it);
        // Pieces of rising speed reach twice the level's speed: such a level starts below the world's top.
        for (const LevelDefinition* level : LevelsOf(*definitions, w))
            if (level->increasingSpeed) {
                // This takes a second pass because `top` is known only after the first. With a top
                // of 2.0 such a level may start at 1.6 at most, so it can never be the fastest of
                // its world itself.
                EXPECT_LE(level->speed, 0.8f * top) << "world " << w;
            }
    }
}

TEST_P(ShippedDefinitions, EveryWorldMixesRuleSetsAndShips) {
    const int worlds = static_cast<int>(definitions->worldDefinitions.worldDefinitions.size());
    for (int w = 0; w < worlds; ++w) {
        std::set<int> ruleSets, ships;
        int run = 0, previousShip = -1, longestRun = 0;
        for (const LevelDefinition* level : LevelsOf(*definitions, w)) {
            // Packs the three flags into one number from 0 to 7: rotation is 1, momentum 2 and
            // increasingSpeed 4. Rotation with increasingSpeed gives 5, so two levels share a
            // number only when all their flags agree.
            ruleSets.insert(int(level->rotation) | int(level->momentum) << 1 | int(level->increasingSpeed) << 2);
            ships.insert(level->shipId);
            // Counts levels in a row on one ship. Ships 1, 1, 2, 2, 2, 1 give runs of 1, 2, 1, 2,
            // 3, 1, so the longest is 3 and still passes. The count starts afresh in each world.
            run = level->shipId == previousShip ? run + 1 : 1;
            previousShip = level->shipId;
            longestRun = std::max(longestRun, run);
        }
        EXPECT_GE(ruleSets.size(), 2u) << "world " << w;
        if (w == 0) continue;  // the first world starts on the tugboat
        EXPECT_EQ(ships.size(), 3u) << "world " << w;
        EXPECT_LE(longestRun, 3) << "world " << w;
    }
}

TEST_P(ShippedDefinitions, NewCargoTypesArriveEveryFewLevelsThroughTheGame) {
    std::vector<int> arrivals;
    // Counts levels through all worlds without a reset, so the gaps below also span world
    // boundaries.
    int index = 0;
    for (const auto& world : definitions->worldDefinitions.nextNewCargo)
        for (const NewCargo& entry : world) {
            if (entry.isNew) arrivals.push_back(index);
            ++index;
        }
    // A level has a single isNew flag, so two types first seen in the same level leave the count
    // short, just as a type that no level queues does.
    ASSERT_EQ(arrivals.size(), definitions->cargoDefinitions.cargoDefinitions.size()) << "each type arrives once";
    EXPECT_EQ(arrivals.front(), 0);
    // Arrivals at levels 0, 4 and 10 pass with gaps of 4 and 6; the next one at 17 would fail.
    for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_LE(arrivals[i] - arrivals[i - 1], 6) << "arrival " << i;
    // By now `index` is the number of levels. With 60 of them the integer arithmetic gives 45, the
    // lowest index at which the last type may arrive.
    EXPECT_GE(arrivals.back(), index * 3 / 4) << "the last type arrives in the last world";
}

TEST_P(ShippedDefinitions, SpecialCargoComesMidQueueWhereItActsOnTheLoad) {
    // Never first (onto a bare deck it acts on nothing) and never last (nothing comes after it).
    int index = 0;
    for (const LevelDefinition* level : LevelsInOrder(*definitions)) {
        const std::vector<int>& queue = level->cargoStack;
        for (size_t i = 0; i < queue.size(); ++i) {
            if (!IsPlain(queue[i])) {
                // Written as i + 1 < size so that nothing is subtracted from an unsigned size. In
                // a queue of three only the middle piece may be special, and in a queue of one or
                // two none may.
                EXPECT_TRUE(i > 0 && i + 1 < queue.size()) << "level " << index << ", piece " << i;
            }
        }
        ++index;
    }
}

TEST_P(ShippedDefinitions, KindsThatActOnTheWholeLoadComeOneAtATimeOnShipsWithRoom) {
    // A magnet, a repeller or an explosive reaches every piece near it: two in one queue, or one on
    // a deck too short to put it down away from the load, leave the player no good drop. A repeller
    // pushes off what comes within its reach, so it needs the long deck.
    const auto& cargo = definitions->cargoDefinitions.cargoDefinitions;
    const std::set<std::string> wholeLoad = {"MagneticCargo", "MagneticCargoInverted", "ExplosiveCargo"};
    // Has to stay a subset of `wholeLoad`: the loop skips every other kind before it looks here,
    // so a kind listed only in this set would go unchecked.
    const std::set<std::string> longDeckOnly = {"MagneticCargoInverted"};
    // The ship id as the level files write it. QueuesFitTheirShips pins id 2 to the Carrier model
    // and id 0 to the Tugboat.
    const int carrier = 2;
    int index = 0;
    for (const LevelDefinition* level : LevelsInOrder(*definitions)) {
        int count = 0;
        for (int cargoId : level->cargoStack) {
            const std::string& kind = cargo.at(cargoId).BehaviorScript;
            if (!wholeLoad.contains(kind)) continue;
            ++count;
            EXPECT_NE(level->shipId, 0) << "level " << index << ": " << kind << " on the tugboat";
            if (longDeckOnly.contains(kind)) {
                EXPECT_EQ(level->shipId, carrier) << "level " << index << ": " << kind;
            }
        }
        // Counts pieces, not kinds: two magnets fail, and so does one magnet with one explosive.
        EXPECT_LE(count, 1) << "level " << index;
        ++index;
    }
}

TEST_P(ShippedDefinitions, QueuesFitTheirShips) {
    const auto& ships = definitions->shipDefinitions.shipDefinitions;
    ASSERT_EQ(ships.size(), 3u);
    EXPECT_EQ(ships.at(0).ModelName, "Tugboat");
    EXPECT_EQ(ships.at(1).ModelName, "Freighter");
    EXPECT_EQ(ships.at(2).ModelName, "Carrier");
    // Indexed by shipId, so the order must match the three ids checked above. The carrier has no
    // limit of its own beyond the general maximum.
    const size_t longest[] = {8, 12, Definitions::kMaxCargoStack};
    int index = 0;
    for (const LevelDefinition* level : LevelsInOrder(*definitions)) {
        EXPECT_LE(level->cargoStack.size(), longest[level->shipId]) << "level " << index;
        ++index;
    }
}

TEST(ShippedCargoTypes, CoverEverySpecialKindWithTheSharedContentNames) {
    std::unique_ptr<Definitions> definitions = DefinitionLoader::Load(true, &ReadShipped);
    // The check runs one way: each type must use names from these lists, but a listed name that no
    // type uses passes.
    const std::set<std::string> models = {"CrateSmall",      "ContainerShort",          "ContainerLong",
                                          "Barrel",          "ContainerHeavy",          "ContainerExplosive",
                                          "ContainerMagnet", "ContainerMagnetInverted", "ContainerNested",
                                          "ContainerSticky", "ContainerTeleport",       "ContainerJelly"};
    const std::set<std::string> particles = {"DustPuff", "SparkPuff", "SlimePuff"};
    const std::set<std::string> sounds = {"fall_wood", "fall_metal", "fall_heavy", "fall_soft", "fall_boom"};
    std::set<std::string> kinds;
    int plainTypes = 0;
    for (const auto& [id, cargo] : definitions->cargoDefinitions.cargoDefinitions) {
        EXPECT_TRUE(models.contains(cargo.ModelName)) << cargo.ModelName;
        EXPECT_TRUE(particles.contains(cargo.FallParticles)) << cargo.FallParticles;
        EXPECT_TRUE(sounds.contains(cargo.FallSound)) << cargo.FallSound;
        EXPECT_GT(cargo.Value, 0);
        // Plain types stay out of `kinds`; an empty name in the set would break the exact
        // comparison below.
        if (cargo.BehaviorScript.empty()) ++plainTypes;
        else kinds.insert(cargo.BehaviorScript);
    }
    EXPECT_GE(definitions->cargoDefinitions.cargoDefinitions.size(), 10u);
    EXPECT_GE(plainTypes, 4);
    // Set equality works both ways: a special kind that no type uses fails the test, and so does a
    // new kind missing from this list.
    EXPECT_EQ(kinds, (std::set<std::string>{"ExplosiveCargo", "MagneticCargo", "MagneticCargoInverted", "NestedCargo",
                                            "StickyCargo", "TeleportatingCargo"}));
}

TEST(ShippedLevelFiles, PlayTheSameQueuesInBothModes) {
    // Both objects must outlive `a` and `b`, which hold pointers into them.
    std::unique_ptr<Definitions> stars = DefinitionLoader::Load(false, &ReadShipped);
    std::unique_ptr<Definitions> hearts = DefinitionLoader::Load(true, &ReadShipped);
    std::vector<const LevelDefinition*> a = LevelsInOrder(*stars);
    std::vector<const LevelDefinition*> b = LevelsInOrder(*hearts);
    // The loop indexes both lists with one counter, so differing lengths stop the test here. Only
    // queue and ship must agree; other level values may differ between the modes.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->cargoStack, b[i]->cargoStack) << "level " << i;
        EXPECT_EQ(a[i]->shipId, b[i]->shipId) << "level " << i;
    }
}

}  // namespace
}  // namespace game
