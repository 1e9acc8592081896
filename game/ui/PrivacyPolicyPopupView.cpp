/*
 * Builds the consent popup's object tree in code and returns its component. The component is added
 * to the root first, because the buttons made later bind their clicks to it and AddLinks stores
 * the feedback text in it. The page addresses are read from the app settings once, at build time.
 * The root is switched off at the end, and PrivacyPolicyPopup::Show switches it on.
 */
#include "game/ui/PrivacyPolicyPopupView.h"

#include "engine/core/GameObject.h"
#include "game/ui/PrivacyPolicyPopup.h"
#include "game/ui/kit/AppSettingText.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

namespace {

using namespace menu_view;
using namespace result_view;

constexpr engine::Vec2 kWindowSize{900.0f, 1240.0f};

// Places the two link buttons side by side and the feedback line with them. Each button is 380
// wide and centred 200 from the middle, so they span -390 to -10 and 10 to 390. That leaves a gap
// of 20 between them and 60 to each side of the 900 wide window.
void AddLinks(engine::Transform& window, PrivacyPolicyPopup& popup) {
    engine::Button* policy = TextButton(window, "PrivacyPolicyButton", "Blue", "PRIVACY POLICY", {0.5f, 0.0f},
                                        {-200.0f, 420.0f}, {380.0f, 120.0f}, 42.0f);
    policy->onClick.Add(&popup, &PrivacyPolicyPopup::OpenPrivacyPolicy);
    engine::Button* terms = TextButton(window, "TermsButton", "Blue", "TERMS OF USE", {0.5f, 0.0f}, {200.0f, 420.0f},
                                       {380.0f, 120.0f}, 42.0f);
    terms->onClick.Add(&popup, &PrivacyPolicyPopup::OpenTermsOfUsage);
    engine::RectTransform* feedback = Placed(window, "LinkFeedback", {0.5f, 0.0f}, {0.0f, 320.0f}, {780.0f, 70.0f});
    // Empty until a link is pressed; ShowLinkFeedback then fills it through this reference.
    popup.linkFeedback = engine::MakeRef(Label(*feedback, "", 34.0f, kInk));
}

}  // namespace

PrivacyPolicyPopup* BuildPrivacyPolicyPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "PrivacyPolicyPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<PrivacyPolicyPopup>();
    popup->privacyPolicyUrl = AppSettingText("privacyPolicyUrl");
    popup->termsUrl = AppSettingText("termsUrl");
    // The dim and the sunburst are added before the window so that they lie behind it.
    AddDim(root->transform());
    AddSunburst(root->transform(), 380.0f, engine::Color::Hex(0xFFE08A).WithAlpha(0.35f));

    engine::RectTransform* window = AddWindow(root->transform(), kWindowSize, -40.0f, 1.0f);
    engine::Transform& inside = window->transform();
    AddRibbon(inside, "Orange", "WELCOME!", 620.0f);
    engine::RectTransform* logo = Placed(inside, "Logo", {0.5f, 1.0f}, {0.0f, -130.0f}, {500.0f, 245.0f});
    // The logo is only decoration, so it must not catch presses.
    Picture(*logo, "Logo")->raycastTarget = false;
    engine::RectTransform* body = Placed(inside, "Request", {0.5f, 1.0f}, {0.0f, -400.0f}, {780.0f, 300.0f});
    engine::Text* request = Label(*body,
                                  "Before you start stacking, please read and accept our Privacy Policy and Terms of Use.",
                                  50.0f, kInk);
    request->lineSpacing = 1.1f;
    AddLinks(inside, *popup);

    engine::Button* agree = TextButton(inside, "AgreeButton", "Green", "AGREE", {0.5f, 0.0f}, {0.0f, 200.0f},
                                       {560.0f, 170.0f}, 76.0f);
    agree->onClick.Add(popup, &PrivacyPolicyPopup::Agree);
    engine::RectTransform* refuseRect = Placed(inside, "RefuseButton", {0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 100.0f});
    // With alpha 0 the image draws nothing, yet it gives the button an area to press, so only the
    // caption is seen.
    refuseRect->gameObject()->AddComponent<engine::Image>()->color = kWhite.WithAlpha(0.0f);
    auto* refuse = refuseRect->gameObject()->AddComponent<engine::Button>();
    refuse->onClick.Add(popup, &PrivacyPolicyPopup::Refuse);
    Caption(refuseRect->transform(), "NO, THANKS", 44.0f, engine::Color::Hex(0x7B84A0));
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
