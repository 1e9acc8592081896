#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Adds 1 to the level model's cargoDelivered (one piece over the finish line).
/// Changes only the level model in play and saves nothing; no level in play: nothing.
class IncreaseDeliveredCargoCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
