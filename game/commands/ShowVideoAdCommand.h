#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// One interstitial request, through App::adManager. Does nothing while no AdManager is registered.
class ShowVideoAdCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
