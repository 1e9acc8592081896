#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Puts a world into the progress with all its levels locked, except level 0 of world 0.
class AddWorldToPlayerProgressCommand : public CommandInterface {
public:
    int worldId = 0;
    void Call() override;
};

}  // namespace game
