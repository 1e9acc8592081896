#include "game/models/Models.h"

#include "game/app/App.h"
#include "game/definitions/Definitions.h"

namespace game {
namespace {

PlayerSession& WithUnlockOption(PlayerSession& session) {
    if (App::unlockLevels) *session.progress = App::UnlockAllLevels();
    return session;
}

}  // namespace

Models::Models(PlayerSession& session)
    : worldModels(App::definitions->worldDefinitions.worldDefinitions),
      shipModels(App::definitions->shipDefinitions.shipDefinitions),
      cargoModels(App::definitions->cargoDefinitions.cargoDefinitions),
      playerModel(WithUnlockOption(session)) {}

}  // namespace game
