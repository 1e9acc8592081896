#pragma once
#include <map>
#include <vector>

#include "game/models/CargoModel.h"

namespace game {

class CargoDefinition;

/// One cargo model per cargo type, in id order.
class CargoModels {
public:
    explicit CargoModels(const std::map<int, CargoDefinition>& definitions);

    std::vector<CargoModel> cargos;
};

}  // namespace game
