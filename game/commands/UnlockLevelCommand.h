#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Exists in the command set and has no effect.
class UnlockLevelCommand : public CommandInterface {
public:
    int skippedWorldId = 0;
    int skippedLevelId = 0;
    void Call() override;
};

}  // namespace game
