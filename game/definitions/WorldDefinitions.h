#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "game/definitions/NewCargo.h"
#include "game/definitions/WorldDefinition.h"

namespace game {

/// The worlds by id, and for every level its distance to the levels that bring new cargo types.
class WorldDefinitions {
public:
    /// Throws DefinitionError (naming `fileName`) on a repeated id, on ids that are not 0 to n − 1
    /// in list order, and on a world without levels: the progress and the new-cargo table are
    /// indexed by world id, and unlocking moves from world w to w + 1.
    explicit WorldDefinitions(std::vector<WorldDefinition> worlds, std::string_view fileName = {});

    std::map<int, WorldDefinition> worldDefinitions;
    /// Element [w][l] describes level l of world w.
    std::vector<std::vector<NewCargo>> nextNewCargo;

private:
    void CheckIds(const std::vector<WorldDefinition>& worlds, std::string_view fileName) const;
    void MarkNewCargo(const std::vector<WorldDefinition>& worlds);
    void MeasureDistanceToNextNewCargo(const std::vector<WorldDefinition>& worlds);
};

}  // namespace game
