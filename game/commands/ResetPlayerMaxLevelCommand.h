#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Sets the player model's maxLevel to 0.
class ResetPlayerMaxLevelCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
