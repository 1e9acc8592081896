#pragma once
#include <map>

#include "game/models/ShipModel.h"

namespace game {

/// One ship model per ship type, under the same id.
class ShipModels {
public:
    explicit ShipModels(const std::map<int, ShipDefinition>& definitions);
    std::map<int, ShipModel> ships;
};

}  // namespace game
