/*
 * Gathers the screens, then publishes itself as App::screenManager.
 */
#include "game/ui/ScreenManager.h"

#include "game/app/App.h"

namespace game {

void ScreenManager::Awake() {
    Gather();
    App::screenManager = engine::MakeRef(this);
}

}  // namespace game
