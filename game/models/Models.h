#pragma once
#include "game/models/CargoModels.h"
#include "game/models/PlayerModel.h"
#include "game/models/PlayerSession.h"
#include "game/models/ShipModels.h"
#include "game/models/WorldModels.h"

namespace game {

class Definitions;

/// The runtime models, built once at start-up from the local session and the definitions, which
/// must outlive them.
class Models {
public:
    /// With `unlockAllLevels` (the option that opens every level), the session's progress first
    /// becomes every level unlocked, no stars.
    Models(PlayerSession& session, const Definitions& definitions, bool unlockAllLevels = false);

    WorldModels worldModels;
    ShipModels shipModels;
    CargoModels cargoModels;
    PlayerModel playerModel;

    /// Every level of every world, with no stars and the given unlocked flag.
    static ProgressTable EveryLevel(const Definitions& definitions, bool unlocked);
};

}  // namespace game
