/*
 * Builds the bonus in-game screen from the menu kit and hands its texts and pause button to the
 * BonusIngameScreen component. The captions set here are placeholders that the screen replaces
 * when shown with a level manager.
 */
#include "game/ui/BonusIngameScreenView.h"

#include "engine/core/GameObject.h"
#include "game/ui/BonusIngameScreen.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

using namespace menu_view;
using namespace result_view;

BonusIngameScreen* BuildBonusIngameScreen(engine::Transform& screens) {
    engine::RectTransform* root = Element(screens, "BonusIngameScreen");
    root->Stretch();
    auto* bonus = root->gameObject()->AddComponent<BonusIngameScreen>();
    engine::RectTransform* pill = Placed(root->transform(), "LevelCaption", {0.5f, 1.0f}, {0.0f, -44.0f}, {440.0f, 120.0f});
    Sliced(*pill, "Panels/Panel", 44.0f)->color = kInk.WithAlpha(0.78f);
    // The plate is decoration and must not catch presses meant for what lies beneath it.
    pill->GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text* caption = Caption(pill->transform(), "LEVEL 1-1", 64.0f);
    caption->wrap = false;
    bonus->currentLevelText = engine::MakeRef(caption);
    bonus->scoreText = engine::MakeRef(ShadowedText(root->transform(), "ScoreText", {0.5f, 1.0f}, {0.0f, -190.0f},
                                                    {600.0f, 100.0f}, "0/0", 64.0f, kWhite));
    engine::Button* pause = IconButton(root->transform(), "PauseButton", "Blue", "pause", {1.0f, 1.0f}, {-36.0f, -36.0f}, 150.0f);
    pause->onClick.Add(bonus, &BonusIngameScreen::OnSettingsButtonClicked);
    // Set directly on the object rather than through Hide, since nothing is subscribed yet.
    root->gameObject()->SetActive(false);
    return bonus;
}

}  // namespace game
