#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "game/definitions/ShipDefinition.h"

namespace game {

/// The ship types by id.
class ShipDefinitions {
public:
    /// Throws DefinitionError (naming `fileName`) on a repeated id.
    explicit ShipDefinitions(std::vector<ShipDefinition> ships, std::string_view fileName = {});

    std::map<int, ShipDefinition> shipDefinitions;
};

}  // namespace game
