#include "game/ui/LoadingPopupView.h"

#include "engine/core/GameObject.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/StartScreenView.h"
#include "game/ui/WinPopupView.h"

namespace game {

using namespace menu_view;
using namespace result_view;

LoadingPopup* BuildLoadingPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "LoadingPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<LoadingPopup>();
    AddDim(root->transform());
    engine::RectTransform* logo = Placed(root->transform(), "Logo", {0.5f, 0.5f}, {0.0f, 300.0f}, {640.0f, 314.0f});
    Picture(*logo, "Logo")->raycastTarget = false;
    engine::RectTransform* disc = Placed(root->transform(), "SpinnerDisc", {0.5f, 0.5f}, {0.0f, -60.0f}, {220.0f, 220.0f});
    Picture(*disc, "Panels/ButtonRoundBlue", false)->raycastTarget = false;
    engine::RectTransform* spinner = Placed(disc->transform(), "Spinner", {0.5f, 0.5f}, {0.0f, 4.0f}, {140.0f, 140.0f});
    Picture(*spinner, "Icons/restart")->raycastTarget = false;
    popup->spinner = spinner->gameObject()->ref();
    ShadowedText(root->transform(), "LoadingText", {0.5f, 0.5f}, {0.0f, -260.0f}, {800.0f, 110.0f}, "SIGNING IN...", 70.0f,
                 kWhite);
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
