/*
 * Turns a list of ships into a map by id, stopping at the first repeat. The id is copied out
 * beforehand because the emplace moves its record away.
 */
#include "game/definitions/ShipDefinitions.h"

#include <string>

#include "game/definitions/DefinitionError.h"

namespace game {

ShipDefinitions::ShipDefinitions(std::vector<ShipDefinition> ships, std::string_view fileName) {
    for (size_t i = 0; i < ships.size(); ++i) {
        int id = ships[i].Id;
        if (!shipDefinitions.emplace(id, std::move(ships[i])).second)
            throw DefinitionError(std::string(fileName), "ship at position " + std::to_string(i), "the id " + std::to_string(id) + " is repeated");
    }
}

}  // namespace game
