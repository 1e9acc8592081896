#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Opens over the start screen: the sound switch, signing in to or out of the game-services
/// account with a line that tells the sign-in state, and the privacy policy and terms pages.
/// Its animations are built at the first Show, played from their beginning on every Show and
/// rewound on Hide.
class SettingsPopup : public PopupBase {
public:
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;
    engine::Ref<engine::Image> soundToggle;
    engine::Ref<engine::Text> loginButtonText;
    engine::Ref<engine::Text> authStatus;
    /// Web addresses of the two pages (from the app settings), opened when the game's own copy of a
    /// page is missing (LegalPages).
    std::string privacyPolicyUrl;
    std::string termsUrl;
    /// Tells the player what became of a press on the two page buttons (scene).
    engine::Ref<engine::Text> linkFeedback;

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::RectTransform> sunburst;
    std::vector<engine::Ref<engine::RectTransform>> stagedButtons;

    void Show() override;
    void Hide() override;
    void OnDestroy() override;

    void ChangeSoundSettings();
    void onLoginClicked();
    void OnEscapeEvent();
    void LoggedIn();
    void LoggedOut();
    void SignInCallback(bool success);
    void OpenPrivacyPolicy();
    void OpenTerms();
    /// Closes the popup from its close button; the start screen stays.
    void Close();

private:
    void ShowSoundState();
    void PlayAnimations();

    std::vector<engine::Tween> _animations;
    bool _animationsBuilt = false;
};

}  // namespace game
