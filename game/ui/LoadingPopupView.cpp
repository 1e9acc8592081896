#include "game/ui/LoadingPopupView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

using namespace menu_view;
using namespace result_view;

LoadingPopup* BuildLoadingPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "LoadingPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<LoadingPopup>();
    // Clear but hit: the screen below takes no press while the sign-in runs, picture or not.
    root->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x000000).WithAlpha(0.0f);

    engine::RectTransform* content = Element(root->transform(), "Content");
    content->Stretch();
    popup->content = content->gameObject()->ref();
    AddDim(content->transform());
    engine::RectTransform* logo = Placed(content->transform(), "Logo", {0.5f, 0.5f}, {0.0f, 300.0f}, {640.0f, 314.0f});
    Picture(*logo, "Logo")->raycastTarget = false;
    // The popup's button: the spinner's round face; a press shows the popup again until the next
    // sign-in result.
    engine::RectTransform* disc = Placed(content->transform(), "LoadingButton", {0.5f, 0.5f}, {0.0f, -60.0f}, {220.0f, 220.0f});
    FaceButton(*disc, "Blue", true)->onClick.Add(popup, &LoadingPopup::OnButtonClicked);
    engine::RectTransform* spinner = Placed(disc->transform(), "Spinner", {0.5f, 0.5f}, {0.0f, 4.0f}, {140.0f, 140.0f});
    Picture(*spinner, "Icons/restart")->raycastTarget = false;
    popup->spinner = spinner->gameObject()->ref();
    ShadowedText(content->transform(), "LoadingText", {0.5f, 0.5f}, {0.0f, -260.0f}, {800.0f, 110.0f}, "SIGNING IN...", 70.0f,
                 kWhite);
    content->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
