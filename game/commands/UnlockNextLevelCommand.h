#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Unlocks the level after the given one, opening the next world after a world's last level.
class UnlockNextLevelCommand : public CommandInterface {
public:
    int doneWorldId = 0;
    int doneLevelId = 0;
    void Call() override;
};

}  // namespace game
