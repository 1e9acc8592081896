#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Adds `cargoValue` (a stacked piece's value) to the level model's cargoValue.
/// Changes only the level model in play and saves nothing; no level in play: nothing.
class IncreaseStackedCargoValueCommand : public CommandInterface {
public:
    int cargoValue = 0;
    void Call() override;
};

}  // namespace game
