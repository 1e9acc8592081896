/*
 * Runs the first-start consent step: agreeing moves the game on to the start screen and records
 * the consent, while refusing quits. The two link handlers hand a page and its web address to
 * LegalPages and put the text it returns on the feedback line. Managers are looked up through App
 * at each use, and a missing one just skips its own step.
 */
#include "game/ui/PrivacyPolicyPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/services/Application.h"
#include "game/app/App.h"
#include "game/app/GameServicesGlue.h"
#include "game/models/Models.h"
#include "game/services/TrackingManager.h"
#include "game/ui/LegalPages.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "platform/PlatformServices.h"

namespace game {

void OpenInBrowser(const std::string& address) {
    platform::PlatformServices* services = GameServicesGlue::services();
    if (services && services->browser) services->browser->Open(address);
}

void ShowLinkFeedback(const engine::Ref<engine::Text>& feedback, const std::string& text) {
    if (engine::Text* line = feedback.Get()) line->SetText(text);
}

void PrivacyPolicyPopup::Show() { gameObject()->SetActive(true); }

void PrivacyPolicyPopup::Hide() { gameObject()->SetActive(false); }

// The consent flag must be set before SavePlayerStats, or the save would not carry it and the
// popup would return at the next start. The start screen is shown first, so it is already there
// under the loading popup when this popup hides.
void PrivacyPolicyPopup::Agree() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<StartScreen>();
    if (PopupManager* popups = App::popupManager.Get()) popups->Show<LoadingPopup>();
    if (TrackingManager* tracking = App::trackingManager.Get()) tracking->SocialInit();
    App::LogIn();
    if (App::models) App::models->playerModel.privacyPolicyAgreed = true;
    App::SavePlayerStats();
    Hide();
}

void PrivacyPolicyPopup::OpenPrivacyPolicy() {
    ShowLinkFeedback(linkFeedback, LegalPages::Open(LegalPages::Page::PrivacyPolicy, privacyPolicyUrl));
}

void PrivacyPolicyPopup::OpenTermsOfUsage() { ShowLinkFeedback(linkFeedback, LegalPages::Open(LegalPages::Page::Terms, termsUrl)); }

// Quits without touching privacyPolicyAgreed or saving.
void PrivacyPolicyPopup::Refuse() { engine::Application::Quit(); }

}  // namespace game
