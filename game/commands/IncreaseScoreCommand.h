#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Adds `increaseValue` to the level's score, keeps the score within 0 and the maximum score, and
/// raises the score event. Does nothing while no level controller exists.
class IncreaseScoreCommand : public CommandInterface {
public:
    int increaseValue = 0;
    void Call() override;
};

}  // namespace game
