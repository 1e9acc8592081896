/*
 * Looks the ad manager up at each call and keeps no pointer.
 */
#include "game/commands/ShowVideoAdCommand.h"

#include "game/app/App.h"
#include "game/services/AdManager.h"

namespace game {

void ShowVideoAdCommand::Call() {
    if (AdManager* ads = App::adManager.Get()) ads->PlayVideoAd();
}

}  // namespace game
