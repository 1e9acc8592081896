#pragma once
#include <string>

namespace game {

/// A ship type; the model resource is "Ships/" + `ModelName`.
class ShipDefinition {
public:
    int Id = 0;
    std::string ModelName;
};

}  // namespace game
