/*
 * Points to a ship definition that it does not own and that must outlive it.
 */
#pragma once

namespace game {

class ShipDefinition;

class ShipModel {
public:
    explicit ShipModel(const ShipDefinition& def) : shipDefinition(&def) {}

    const ShipDefinition* shipDefinition;
};

}  // namespace game
