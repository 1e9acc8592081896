#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Sets dropSpotHit, cargoValue, niceStackingValue and cargoDelivered of the level model in play to 0.
/// Changes only the level model in play and saves nothing; no level in play: nothing.
class ResetLevelStatsCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
