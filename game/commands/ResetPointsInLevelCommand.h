#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Sets the player model's pointsInLevel to 0.
class ResetPointsInLevelCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
