#include "game/ui/PrivacyPolicyPopup.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"
#include "game/models/Models.h"
#include "game/services/TrackingManager.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"

namespace game {

void PrivacyPolicyPopup::Show() { gameObject()->SetActive(true); }

void PrivacyPolicyPopup::Hide() { gameObject()->SetActive(false); }

void PrivacyPolicyPopup::Agree() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<StartScreen>();
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<LoadingPopup>();
    if (TrackingManager* tracking = App::trackingManager.Get()) tracking->SocialInit();
    App::LogIn();
    App::models->playerModel.privacyPolicyAgreed = true;
    App::SavePlayerStats();
    Hide();
}

}  // namespace game
