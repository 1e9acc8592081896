#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "game/definitions/CargoDefinition.h"

namespace game {

/// The cargo types by id.
class CargoDefinitions {
public:
    /// Throws DefinitionError (naming `fileName`) on a repeated id.
    explicit CargoDefinitions(std::vector<CargoDefinition> cargos, std::string_view fileName = {});

    std::map<int, CargoDefinition> cargoDefinitions;
};

}  // namespace game
