/*
 * Builds the level-failed popup from the menu kit and gives the FailPopup component its widgets,
 * fail reasons and click handlers. Several parts are left at the starting point of their entrance,
 * at a small or zero scale or transparent, and become visible when the tweens run by
 * FailPopup::Show bring them up. A change of scale or size here therefore has to match the end
 * values in FailPopup.cpp.
 */
#include "game/ui/FailPopupView.h"

#include "engine/core/GameObject.h"
#include "game/ui/FailPopup.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

namespace {

using namespace menu_view;
using namespace result_view;

constexpr engine::Vec2 kWindowSize{900.0f, 1400.0f};
constexpr float kWindowY = -20.0f;
// The window grows from here to scale 1 in the popup's first tween.
constexpr float kWindowStartScale = 0.4f;
/// The skip buttons are laid out at 1/1.5 of their shown size: they grow to scale 1.5.
constexpr engine::Vec2 kSkipButtonSize{360.0f, 120.0f};
// Shared by both skip buttons: they occupy the same spot, and FailPopup::Show activates one of
// them.
constexpr float kSkipButtonY = 520.0f;

/// Entries 0, 1, 2: no star, the ship sank, all hearts lost (the level controller's failReason).
const char* const kReasonPictures[] = {"FailReasons/no_star", "FailReasons/ship_sank", "FailReasons/hearts_lost"};
// Must keep the order and number of the pictures above, as one index selects from both.
const char* const kReasonTexts[] = {"NOT ENOUGH POINTS FOR A STAR", "THE SHIP SANK!", "ALL HEARTS LOST"};

void AddReason(engine::Transform& window, FailPopup& popup) {
    engine::RectTransform* caption = Placed(window, "LevelText", {0.5f, 1.0f}, {0.0f, -140.0f}, {700.0f, 90.0f});
    popup.levelText = engine::MakeRef(Label(*caption, "Level: 1-1", 64.0f, kInk));
    popup.levelText->allCaps = true;
    engine::RectTransform* picture = Placed(window, "FailReasonImage", {0.5f, 1.0f}, {0.0f, -240.0f}, {280.0f, 280.0f});
    popup.failReasonImage = engine::MakeRef(Picture(*picture, kReasonPictures[0]));
    popup.failReasonImage->raycastTarget = false;
    engine::RectTransform* text = Placed(window, "FailReasonText", {0.5f, 1.0f}, {0.0f, -530.0f}, {780.0f, 120.0f});
    popup.failReasonText = engine::MakeRef(Label(*text, kReasonTexts[0], 58.0f, engine::Color::Hex(0xD8434F)));
    // Fills both lists in step, so the failReason value is a valid index into each. A fourth
    // reason needs this bound raised too.
    for (int i = 0; i < 3; ++i) {
        popup.failReasonSprites.push_back(Sprite(kReasonPictures[i]));
        popup.failReasonTexts.emplace_back(kReasonTexts[i]);
    }
}

/// A skip button with its badge icon on the left of the caption; starts at scale 0.
engine::Button* AddSkipButton(engine::Transform& window, const char* name, const std::string& colour, const std::string& badge) {
    engine::Text* caption = nullptr;
    engine::Button* button = TextButton(window, name, colour, "SKIP", {0.5f, 0.0f}, {0.0f, kSkipButtonY}, kSkipButtonSize,
                                        56.0f, &caption);
    // Moves the caption 34 to the right to make room for the badge, which covers 18 to 18 + 88 =
    // 106 from the button's left edge.
    caption->rectTransform().anchoredPosition = {34.0f, 6.0f};
    engine::RectTransform* icon = Placed(button->transform(), "Badge", {0.0f, 0.5f}, {18.0f, 4.0f}, {88.0f, 88.0f});
    Picture(*icon, "Icons/" + badge)->raycastTarget = false;
    // The pop-in tween raises it to 1.5, where the 360 by 120 layout appears as 540 by 180.
    // Without that tween the button would stay invisible.
    button->transform().localScale = engine::Vec3(0.0f);
    return button;
}

void AddSmallButtons(engine::Transform& window, FailPopup& popup) {
    // Two buttons of 160 with margins of 20 leave 420 - 2 * 180 = 60 between them.
    engine::RectTransform* group = Placed(window, "SmallButtons", {0.5f, 0.0f}, {0.0f, -60.0f}, {420.0f, 170.0f});
    engine::Button* restart = IconButton(group->transform(), "RestartButton", "Blue", "restart", {0.0f, 0.5f}, {20.0f, 0.0f}, 160.0f);
    restart->onClick.Add(&popup, &FailPopup::OnRestartLevelClicked);
    engine::Button* home = IconButton(group->transform(), "HomeButton", "Orange", "home", {1.0f, 0.5f}, {-20.0f, 0.0f}, 160.0f);
    home->onClick.Add(&popup, &FailPopup::ReturnToMainMenu);
    // Scaling the group lets a single tween bring in both buttons together.
    group->transform().localScale = engine::Vec3(0.0f);
    popup.smallButtons = group->gameObject()->ref();
}

/// A caption-only button under the skip buttons; its text starts transparent and fades in.
engine::Button* AddNoThanks(engine::Transform& window, FailPopup& popup) {
    engine::RectTransform* rect = Placed(window, "NoThanksButton", {0.5f, 0.0f}, {0.0f, 410.0f}, {420.0f, 90.0f});
    // Draws nothing; it gives the button an area as large as its rectangle, where the text alone
    // is all the player sees.
    rect->gameObject()->AddComponent<engine::Image>()->color = kWhite.WithAlpha(0.0f);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->onClick.Add(&popup, &FailPopup::RestartLevel);
    engine::Text* caption = Caption(rect->transform(), "NO THANKS", 46.0f, engine::Color::Hex(0x7B84A0));
    // Starting point of the fade to full opacity, which begins 3 s after Show.
    caption->color.a = 0.0f;
    return button;
}

}  // namespace

FailPopup* BuildFailPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "FailPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<FailPopup>();
    AddDim(root->transform());
    // Added after the dim and before the window, so the rays lie between the two.
    popup->sun = engine::MakeRef(AddSunburst(root->transform(), 420.0f, engine::Color::Hex(0x9FB8FF).WithAlpha(0.35f)));
    engine::RectTransform* window = AddWindow(root->transform(), kWindowSize, kWindowY, kWindowStartScale);
    // Lets the pop-in scale the window alone; if unset, FailPopup would scale its whole object,
    // dim and sunburst included.
    popup->window = window->gameObject()->ref();
    engine::Transform& inside = window->transform();
    AddRibbon(inside, "Blue", "LEVEL FAILED", 680.0f);
    AddReason(inside, *popup);

    engine::Button* withAd = AddSkipButton(inside, "SkipLevelButton", "Green", "ad_badge");
    withAd->onClick.Add(popup, &FailPopup::OnSkipLevelClickedWithAd);
    popup->skipLevelButton = engine::MakeRef(withAd);
    engine::Button* free = AddSkipButton(inside, "SkipLevelButtonNoAds", "Green", "skip");
    free->onClick.Add(popup, &FailPopup::OnSkipLevelClickedWithoutAd);
    popup->skipLevelButtonNoAds = engine::MakeRef(free);
    popup->noThanksButton = engine::MakeRef(AddNoThanks(inside, *popup));

    AddNewCargoPanelTo(inside, 170.0f, *popup);
    AddSmallButtons(inside, *popup);
    // Stays hidden until Show, which activates the object and builds the tweens from the starting
    // values set above.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
