/*
 * Fills the cargo list from the keys of the definition map; the definitions themselves are not
 * read.
 */
#include "game/models/CargoModels.h"

#include "game/definitions/CargoDefinition.h"

namespace game {

CargoModels::CargoModels(const std::map<int, CargoDefinition>& definitions) {
    for (const auto& entry : definitions) cargos.emplace_back(entry.first);
}

}  // namespace game
