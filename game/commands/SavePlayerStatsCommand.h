#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Records the star count of the level in play when it beats the stored one, and then saves.
/// A level thus keeps the best star count it ever earned.
class SavePlayerStatsCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
