#include "game/ui/ScreenManager.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"

namespace game {

void ScreenManager::Awake() {
    _screens.clear();
    for (ScreenBase* screen : gameObject()->GetComponentsInChildren<ScreenBase>(true))
        _screens.push_back(engine::MakeRef(screen));
    App::screenManager = engine::MakeRef(this);
}

}  // namespace game
