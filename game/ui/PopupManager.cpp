#include "game/ui/PopupManager.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"

namespace game {

void PopupManager::Awake() {
    _popups.clear();
    for (PopupBase* popup : gameObject()->GetComponentsInChildren<PopupBase>(true))
        _popups.push_back(engine::MakeRef(popup));
    App::popupManager = engine::MakeRef(this);
}

}  // namespace game
