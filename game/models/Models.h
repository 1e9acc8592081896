#pragma once
#include "game/models/CargoModels.h"
#include "game/models/PlayerModel.h"
#include "game/models/PlayerSession.h"
#include "game/models/ShipModels.h"
#include "game/models/WorldModels.h"

namespace game {

/// The runtime models, built once at start-up from the local session and App::definitions.
class Models {
public:
    /// With App::unlockLevels set, the session's progress becomes every level unlocked, no stars.
    explicit Models(PlayerSession& session);

    WorldModels worldModels;
    ShipModels shipModels;
    CargoModels cargoModels;
    PlayerModel playerModel;
};

}  // namespace game
