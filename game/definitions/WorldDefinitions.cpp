/*
 * Checks a list of worlds, works out for each level how far it lies from levels with new cargo
 * types, then stores the worlds by id. The check comes first because the passes rely on position
 * equalling id and on no world being empty. The forward pass creates the table that the backward
 * pass completes, and the worlds are moved into the map only after both.
 */
#include "game/definitions/WorldDefinitions.h"

#include <set>
#include <string>

#include "game/definitions/DefinitionError.h"

namespace game {

WorldDefinitions::WorldDefinitions(std::vector<WorldDefinition> worlds, std::string_view fileName) {
    CheckIds(worlds, fileName);
    MarkNewCargo(worlds);
    MeasureDistanceToNextNewCargo(worlds);
    for (WorldDefinition& world : worlds) {
        int id = world.worldId;
        worldDefinitions.emplace(id, std::move(world));
    }
}

void WorldDefinitions::CheckIds(const std::vector<WorldDefinition>& worlds, std::string_view fileName) const {
    std::set<int> seen;
    for (size_t i = 0; i < worlds.size(); ++i) {
        std::string record = "world at position " + std::to_string(i);
        int id = worlds[i].worldId;
        if (!seen.insert(id).second)
            throw DefinitionError(std::string(fileName), record, "the id " + std::to_string(id) + " is repeated");
        // Repeats are tested first, so ids 0, 1, 1 are reported as a repeat and not as a wrong
        // order.
        if (id != int(i))
            throw DefinitionError(std::string(fileName), record,
                                  "world ids must be 0 to n - 1 in file order, found " + std::to_string(id));
        if (worlds[i].levels.empty())
            throw DefinitionError(std::string(fileName), record, "a world needs at least one level");
    }
}

// Forward pass: which levels bring types not seen before, and how far back the last such level is.
// The distance runs on through world boundaries.
void WorldDefinitions::MarkNewCargo(const std::vector<WorldDefinition>& worlds) {
    std::set<int> seen;
    int distance = 1;
    for (const WorldDefinition& world : worlds) {
        std::vector<NewCargo>& entries = nextNewCargo.emplace_back();
        for (const LevelDefinition& level : world.levels) {
            bool isNew = false;
            // The insert stands left of the `||` so that every id is recorded even once the level
            // counts as new; otherwise a skipped id would look new later. Levels new, old, old,
            // new get the distances 1, 2, 3, 1.
            for (int cargoId : level.cargoStack) isNew = seen.insert(cargoId).second || isNew;
            if (isNew) distance = 1;
            entries.emplace_back(distance, isNew);
            ++distance;
        }
    }
}

// Backward pass: levels strictly between each level and the next one that brings a new type. The
// game's last level keeps −1.
void WorldDefinitions::MeasureDistanceToNextNewCargo(const std::vector<WorldDefinition>& worlds) {
    int distance = -1;
    for (int w = int(nextNewCargo.size()) - 1; w >= 0; --w) {
        std::vector<NewCargo>& entries = nextNewCargo[w];
        for (int l = int(entries.size()) - 1; l >= 0; --l) {
            bool lastOfWorld = l + 1 == int(entries.size());
            bool lastWorld = w + 1 == int(nextNewCargo.size());
            if (lastOfWorld && lastWorld) continue;
            // `front()` needs the next world to have a level, which CheckIds has ensured. For
            // levels new, old, old, new the values come out as 2, 1, 0, −1.
            const NewCargo& following = lastOfWorld ? nextNewCargo[w + 1].front() : entries[l + 1];
            if (following.isNew) distance = 0;
            entries[l].nextCargoDist = distance;
            if (distance != -1) ++distance;
        }
    }
}

}  // namespace game
