/*
 * Wraps each definition in a model pointing into the given map, which must outlive the models.
 */
#include "game/models/ShipModels.h"

#include "game/definitions/ShipDefinition.h"

namespace game {

ShipModels::ShipModels(const std::map<int, ShipDefinition>& definitions) {
    for (const auto& [id, definition] : definitions) ships.emplace(id, ShipModel(definition));
}

}  // namespace game
