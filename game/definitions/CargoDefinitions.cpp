/*
 * Indexes the cargo records by id and stops at the first repeat, since emplace refuses a key that
 * is already there.
 */
#include "game/definitions/CargoDefinitions.h"

#include <string>

#include "game/definitions/DefinitionError.h"

namespace game {

CargoDefinitions::CargoDefinitions(std::vector<CargoDefinition> cargos, std::string_view fileName) {
    for (size_t i = 0; i < cargos.size(); ++i) {
        // Copied first so that the key and the error text do not depend on a moved-from record.
        int id = cargos[i].Id;
        if (!cargoDefinitions.emplace(id, std::move(cargos[i])).second)
            throw DefinitionError(std::string(fileName), "cargo at position " + std::to_string(i), "the id " + std::to_string(id) + " is repeated");
    }
}

}  // namespace game
