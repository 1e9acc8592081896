/*
 * Assembles the popup's object tree and connects it to its component. The dimmed layer, the
 * sunburst and the window hang directly under the root; ribbon, stars, message and buttons go
 * inside the window. The component receives references to the parts it animates, and the two
 * buttons call its methods. The tree is left inactive, so nothing appears until Show activates the
 * root.
 */
#include "game/ui/GameWinPopupView.h"

#include "engine/core/GameObject.h"
#include "game/ui/GameWinPopup.h"
#include "game/ui/kit/AppSettingText.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

namespace {

using namespace menu_view;
using namespace result_view;

constexpr engine::Vec2 kWindowSize{900.0f, 1200.0f};
constexpr float kStarSize = 200.0f;
constexpr float kStarPitch = 230.0f;

}  // namespace

GameWinPopup* BuildGameWinPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "GameWinPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<GameWinPopup>();
    // The address is read once, at build time; OpenGameLink later uses this stored text.
    popup->storeUrl = AppSettingText("storeUrl");
    AddDim(root->transform());
    popup->sun = AddSunburst(root->transform(), 300.0f, engine::Color::Hex(0xFFE08A).WithAlpha(0.6f))->gameObject()->ref();
    engine::RectTransform* window = AddWindow(root->transform(), kWindowSize, -40.0f, 0.4f);
    popup->window = window->gameObject()->ref();
    engine::Transform& inside = window->transform();
    AddRibbon(inside, "Orange", "CONGRATULATIONS!", 760.0f);

    for (int i = 0; i < 3; ++i) {
        const float lift = i == 1 ? 40.0f : 0.0f;  // the middle star stands higher
        // The stars land at x = -230, 0 and 230 with y = -150, -110 and -150; a pitch of 230
        // against a size of 200 leaves 30 units between neighbours.
        engine::RectTransform* star = Placed(inside, "Star", {0.5f, 1.0f}, {(i - 1) * kStarPitch, -150.0f + lift},
                                             {kStarSize, kStarSize});
        Picture(*star, "Icons/star")->raycastTarget = false;
        // At zero scale the star stays unseen until its delayed pop-in begins; at full size it
        // would already stand there while the window opens.
        star->transform().localScale = engine::Vec3(0.0f);
        // The order of this list is the order of appearance, here left to right.
        popup->staged.push_back(star->gameObject()->ref());
    }
    engine::RectTransform* body = Placed(inside, "Message", {0.5f, 1.0f}, {0.0f, -420.0f}, {780.0f, 300.0f});
    engine::Text* message =
        Label(*body, "You have stacked the cargo of every port! New ports are on their way.", 54.0f, kInk);
    message->lineSpacing = 1.1f;

    engine::Button* rate = TextButton(inside, "StoreButton", "Green", "RATE US", {0.5f, 0.0f}, {0.0f, 230.0f},
                                      {560.0f, 170.0f}, 72.0f);
    rate->onClick.Add(popup, &GameWinPopup::OpenGameLink);
    engine::Button* home = IconButton(inside, "HomeButton", "Orange", "home", {0.5f, 0.0f}, {0.0f, -60.0f}, 170.0f);
    // Sharing the back key's handler keeps both ways out of the popup identical.
    home->onClick.Add(popup, &GameWinPopup::OnEscapeEvent);
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
