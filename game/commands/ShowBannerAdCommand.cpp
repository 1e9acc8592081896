/*
 * Looks the ad manager up at each call, so the command keeps no pointer of its own.
 */
#include "game/commands/ShowBannerAdCommand.h"

#include "game/app/App.h"
#include "game/services/AdManager.h"

namespace game {

void ShowBannerAdCommand::Call() {
    if (AdManager* ads = App::adManager.Get()) ads->ShowBanner();
}

}  // namespace game
