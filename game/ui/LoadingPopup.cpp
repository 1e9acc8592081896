#include "game/ui/LoadingPopup.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"

namespace game {

void LoadingPopup::Show() {
    App::playerLoggedIn.Add(this, &LoadingPopup::Hide);
    App::playerLoggedOut.Add(this, &LoadingPopup::Hide);
    gameObject()->SetActive(true);
}

void LoadingPopup::Hide() {
    App::playerLoggedIn.Remove(this, &LoadingPopup::Hide);
    App::playerLoggedOut.Remove(this, &LoadingPopup::Hide);
    gameObject()->SetActive(false);
}

}  // namespace game
