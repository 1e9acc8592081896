/*
 * Drives the settings popup: Show subscribes to the back key, refreshes the sound icon and sign-in
 * texts, then plays the opening animations, and Hide undoes the subscription and rewinds them. The
 * login button either signs out at once or starts an interactive sign-in whose result arrives
 * later in SignInCallback. Success there also loads the player's stats and compares the local and
 * global saves.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/app/GameServicesGlue.h"
#include "game/ui/LegalPages.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/level/SoundManager.h"
#include "game/ui/PausePopup.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/StartScreen.h"
#include "platform/GameServices.h"
#include "platform/PlatformServices.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* alive = text.Get()) alive->SetText(value);
}

// Empty without a game-services client, so the status line then ends after "Logged in as: ".
std::string LocalUserName() {
    platform::GameServices* client = GameServicesGlue::gameServices();
    return client ? client->UserName() : std::string();
}

}  // namespace

void SettingsPopup::Show() {
    App::OnEscape.Remove(this, &SettingsPopup::OnEscapeEvent);  // a second Show keeps one subscription
    App::OnEscape.Add(this, &SettingsPopup::OnEscapeEvent);
    gameObject()->SetActive(true);
    ShowSoundState();
    // These two captions differ in case from those of LoggedIn and LoggedOut, as the game has them.
    if (App::IsSignedIn()) {
        SetText(loginButtonText, "log out");
        SetText(authStatus, "Logged in as: " + LocalUserName());
    } else {
        SetText(loginButtonText, "log in");
        SetText(authStatus, "Log in to acces Google Play Services!");
    }
    PlayAnimations();
}

void SettingsPopup::Hide() {
    App::OnEscape.Remove(this, &SettingsPopup::OnEscapeEvent);
    // Rewinding puts the animated parts back at their starting state before the popup goes
    // inactive.
    for (engine::Tween& tween : _animations) tween.Rewind();
    gameObject()->SetActive(false);
}

void SettingsPopup::OnDestroy() {
    // The tweens are kept for replay between shows, so they have to be ended here along with the
    // popup.
    for (engine::Tween& tween : _animations) tween.Kill();
}

// Unlike Close, the back key also shows the start screen. StartScreen's own handler ignores the
// key while this popup is shown, so one press does not quit the game.
void SettingsPopup::OnEscapeEvent() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<StartScreen>();
    Hide();
}

void SettingsPopup::Close() { Hide(); }

void SettingsPopup::ChangeSoundSettings() {
    if (SoundManager* sound = App::soundManager.Get()) sound->ChangeSoundSettings();
    // The icon is read again from the sound manager after the change, so it follows canPlay and
    // keeps no state of its own.
    ShowSoundState();
}

void SettingsPopup::ShowSoundState() {
    engine::Image* toggle = soundToggle.Get();
    SoundManager* sound = App::soundManager.Get();
    // The condition groups as (!sound || sound->canPlay), so a missing sound manager shows the
    // "on" sprite; only an existing one with canPlay false shows "off".
    if (toggle) toggle->sprite = !sound || sound->canPlay ? onSprite : offSprite;
}

void SettingsPopup::onLoginClicked() {
    platform::GameServices* client = GameServicesGlue::gameServices();
    if (App::IsSignedIn()) {
        if (client) client->SignOut();
        LoggedOut();
        return;
    }
    // Without a client no callback would ever come, so the failure is reported at once.
    if (!client) {
        SignInCallback(false);
        return;
    }
    // The callback may arrive after the popup is destroyed, so it holds a Ref and does nothing
    // when that no longer resolves.
    client->SignInInteractively([popup = engine::MakeRef(this)](bool success) {
        if (SettingsPopup* alive = popup.Get()) alive->SignInCallback(success);
    });
}

void SettingsPopup::LoggedOut() {
    SetText(loginButtonText, "Log in");
    SetText(authStatus, "Log in to access Google Play Games!");
}

void SettingsPopup::LoggedIn() {
    SetText(loginButtonText, "Log out");
    SetText(authStatus, "Logged in as: " + LocalUserName());
}

// A failed sign-in changes only the two texts. On success the stats are loaded before the saves
// are compared.
void SettingsPopup::SignInCallback(bool success) {
    if (!success) {
        SetText(loginButtonText, "Log in");
        SetText(authStatus, "Log in failed, please try again later!");
        return;
    }
    LoggedIn();
    App::LoadPlayerStats();
    App::CompareLocalAndGlobalSave();
}

void SettingsPopup::PlayAnimations() {
    // The build uses window, sunburst and stagedButtons as they are at the first Show, so they
    // must be set by then; later changes to them are not picked up. The separate flag also
    // prevents a rebuild when the list comes back empty.
    if (!_animationsBuilt) _animations = BuildPopInAnimations(window.Get(), sunburst.Get(), stagedButtons);
    _animationsBuilt = true;
    for (engine::Tween& tween : _animations) tween.Restart();
}

void SettingsPopup::OpenPrivacyPolicy() {
    ShowLinkFeedback(linkFeedback, LegalPages::Open(LegalPages::Page::PrivacyPolicy, privacyPolicyUrl));
}

void SettingsPopup::OpenTerms() { ShowLinkFeedback(linkFeedback, LegalPages::Open(LegalPages::Page::Terms, termsUrl)); }

}  // namespace game
