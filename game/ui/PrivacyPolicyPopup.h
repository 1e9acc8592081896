#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/PopupBase.h"

namespace engine {
class Text;
}

namespace game {

/// Asks for consent to the privacy policy and the terms of use on the first start. Agreeing starts
/// the services and stores the consent at once; refusing quits the game and stores no consent, so
/// the popup comes again at the next start. It does not react to the back key.
class PrivacyPolicyPopup : public PopupBase {
public:
    /// Web addresses of the two pages (the app settings "privacyPolicyUrl" and "termsUrl").
    std::string privacyPolicyUrl;
    std::string termsUrl;
    /// Tells the player what became of a link press (scene).
    engine::Ref<engine::Text> linkFeedback;

    void Show() override;
    void Hide() override;
    /// Shows the start screen and the loading popup, starts the social SDK and the sign-in, stores
    /// the consent at once, then hides itself.
    void Agree();
    /// Opens the policy, shipped with the game, in the system browser (LegalPages); the popup stays.
    void OpenPrivacyPolicy();
    /// Opens the terms, shipped with the game, in the system browser; the popup stays.
    void OpenTermsOfUsage();
    void Refuse();
};

/// Opens a web address in the platform's browser; a missing browser or a refused address does
/// nothing (the browser writes its own log line).
void OpenInBrowser(const std::string& address);
/// `text` into `feedback`, when there is one.
void ShowLinkFeedback(const engine::Ref<engine::Text>& feedback, const std::string& text);

}  // namespace game
