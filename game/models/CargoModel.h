/*
 * Carries the id of one cargo definition, readable but not settable from outside.
 */
#pragma once

namespace game {

class CargoModel {
public:
    explicit CargoModel(int defId) : _cargoDefinitionId(defId) {}

    int cargoDefinitionId() const { return _cargoDefinitionId; }

private:
    int _cargoDefinitionId;
};

}  // namespace game
