/*
 * Gathers the popups before publishing itself as App::popupManager, and while tracing is active
 * records the name of one about to show.
 */
#include "game/ui/PopupManager.h"

#include "game/app/App.h"
#include "game/app/RunTrace.h"

namespace game {

void PopupManager::BeforeShow(PopupBase& popup) {
    if (RunTrace::active()) RunTrace::Event("popup").Text("name", popup.gameObject()->name);
}

void PopupManager::Awake() {
    Gather();
    App::popupManager = engine::MakeRef(this);
}

}  // namespace game
