#include "game/ui/PopupManager.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"
#include "game/app/RunTrace.h"

namespace game {

void PopupManager::NoteShown(const PopupBase& popup) {
    if (RunTrace::active()) RunTrace::Event("popup").Text("name", popup.gameObject()->name);
}

void PopupManager::Awake() {
    _popups.clear();
    for (PopupBase* popup : gameObject()->GetComponentsInChildren<PopupBase>(true))
        _popups.push_back(engine::MakeRef(popup));
    App::popupManager = engine::MakeRef(this);
}

}  // namespace game
