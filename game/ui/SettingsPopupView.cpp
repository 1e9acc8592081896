/*
 * Builds the settings popup's object tree and wires it to a SettingsPopup component on the root.
 * Each control's click is bound to a method of that component, and the parts it changes later,
 * such as the sound icon, the texts and the animated rectangles, are stored in it as references.
 * These must all be in place before the first Show, which fills the texts and builds the
 * animations from them. The tree is left inactive for that reason.
 */
#include "game/ui/SettingsPopupView.h"

#include "engine/core/GameObject.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/kit/AppSettingText.h"
#include "game/ui/kit/MenuView.h"

namespace game {

namespace {

using namespace menu_view;

constexpr engine::Vec2 kWindowSize{860.0f, 1060.0f};

}  // namespace

SettingsPopup* BuildSettingsPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "SettingsPopup");
    root->Stretch();
    auto* settings = root->gameObject()->AddComponent<SettingsPopup>();
    settings->privacyPolicyUrl = AppSettingText("privacyPolicyUrl");
    settings->termsUrl = AppSettingText("termsUrl");

    engine::RectTransform* dim = Element(root->transform(), "Dim");
    dim->Stretch();
    dim->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0B1530).WithAlpha(0.72f);
    // The burst is larger than the window so that its rays show all around. Its centre sits 60
    // higher, which puts the window's bottom corners 430 across and 590 down from it, about 730
    // away and still within its half width of 750.
    engine::RectTransform* burst = Placed(root->transform(), "Sunburst", {0.5f, 0.5f}, {0.0f, 60.0f}, {1500.0f, 1500.0f});
    engine::Image* burstImage = Picture(*burst, "Sunburst");
    burstImage->color = kWhite.WithAlpha(0.45f);
    // Decoration must not take presses meant for the controls.
    burstImage->raycastTarget = false;
    settings->sunburst = engine::MakeRef(burst);

    engine::RectTransform* window = Placed(root->transform(), "Window", {0.5f, 0.5f}, {0.0f, 0.0f}, kWindowSize);
    ShadowedPanel(*window);
    settings->window = engine::MakeRef(window);
    engine::Transform& inside = window->transform();
    // The positive offset from the top edge makes the ribbon stick out above the window.
    engine::RectTransform* ribbon = Placed(inside, "TitleRibbon", {0.5f, 1.0f}, {0.0f, 70.0f}, {620.0f, 150.0f});
    Sliced(*ribbon, "Panels/ButtonBlue", 46.0f)->raycastTarget = false;
    Caption(ribbon->transform(), "SETTINGS", 78.0f)->rectTransform().anchoredPosition = {0.0f, 6.0f};
    // Anchored to the top right corner and moved 30 outwards on both axes, so the button overhangs
    // the window.
    engine::Button* close = IconButton(inside, "CloseButton", "Grey", "close", {1.0f, 1.0f}, {30.0f, 30.0f}, 130.0f);
    close->onClick.Add(settings, &SettingsPopup::Close);

    // IconButton hands back the icon image through this pointer. ShowSoundState swaps the sprite
    // of that icon, not of the button's background.
    engine::Image* soundIcon = nullptr;
    engine::Button* sound = IconButton(inside, "SoundButton", "Green", "sound_on", {0.5f, 1.0f}, {-200.0f, -150.0f},
                                       180.0f, &soundIcon);
    sound->onClick.Add(settings, &SettingsPopup::ChangeSoundSettings);
    settings->soundToggle = engine::MakeRef(soundIcon);
    settings->onSprite = Sprite("Icons/sound_on");
    settings->offSprite = Sprite("Icons/sound_off");
    engine::RectTransform* soundLabel = Placed(inside, "SoundLabel", {0.5f, 1.0f}, {120.0f, -175.0f}, {380.0f, 130.0f});
    Label(*soundLabel, "SOUND", 72.0f, kInk)->horizontalAlignment = engine::HorizontalAlignment::Left;

    engine::RectTransform* status = Placed(inside, "AuthStatus", {0.5f, 1.0f}, {0.0f, -380.0f}, {720.0f, 170.0f});
    // Starts empty because Show writes the sign-in state each time the popup opens.
    engine::Text* statusText = Label(*status, "", 46.0f, kInk);
    settings->authStatus = engine::MakeRef(statusText);
    engine::Text* loginText = nullptr;
    // The caption here is only a starting value; Show replaces it with "log in" or "log out"
    // through loginButtonText.
    engine::Button* login = TextButton(inside, "LoginButton", "Green", "log in", {0.5f, 1.0f}, {0.0f, -570.0f},
                                       {560.0f, 170.0f}, 72.0f, &loginText);
    login->onClick.Add(settings, &SettingsPopup::onLoginClicked);
    settings->loginButtonText = engine::MakeRef(loginText);

    // The two page buttons are 340 wide and centred 190 from the middle, spanning -360 to -20 and
    // 20 to 360. This leaves 40 between them and 70 to each side of the 860 wide window.
    engine::Button* privacy = TextButton(inside, "PrivacyButton", "Blue", "Privacy", {0.5f, 0.0f}, {-190.0f, 70.0f},
                                         {340.0f, 130.0f}, 52.0f);
    privacy->onClick.Add(settings, &SettingsPopup::OpenPrivacyPolicy);
    engine::Button* terms = TextButton(inside, "TermsButton", "Blue", "Terms", {0.5f, 0.0f}, {190.0f, 70.0f},
                                       {340.0f, 130.0f}, 52.0f);
    terms->onClick.Add(settings, &SettingsPopup::OpenTerms);
    engine::RectTransform* feedback = Placed(inside, "LinkFeedback", {0.5f, 0.0f}, {0.0f, 175.0f}, {760.0f, 80.0f});
    settings->linkFeedback = engine::MakeRef(Label(*feedback, "", 34.0f, kInk));
    // These are the rectangles passed to BuildPopInAnimations, in this order, with the close
    // button last. A new button takes part in the opening animation only if it is added to this
    // list.
    for (engine::Button* button : {sound, login, privacy, terms, close})
        settings->stagedButtons.push_back(engine::MakeRef(&button->rectTransform()));
    root->gameObject()->SetActive(false);
    return settings;
}

}  // namespace game
