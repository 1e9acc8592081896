#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Adds the level controller's niceStackingReward to the level model's niceStackingValue.
/// Changes only the level model in play and saves nothing; no level in play: nothing.
class IncreaseNiceStackingValueCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
