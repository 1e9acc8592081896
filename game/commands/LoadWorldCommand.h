#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Makes the world current in the world models.
class LoadWorldCommand : public CommandInterface {
public:
    int worldId = 0;
    void Call() override;
};

}  // namespace game
