#pragma once
#include "game/commands/CommandInterface.h"

namespace game {

/// Shows the banner once it is ready, through App::adManager. Does nothing while no AdManager is registered.
class ShowBannerAdCommand : public CommandInterface {
public:
    void Call() override;
};

}  // namespace game
