/*
 * Builds the challenges popup and generates its four entries once, at build time. The component is
 * given its container, template, icons and names first, and GenerateChallenges then copies the
 * template into the column. The close button calls the same handler as the back key.
 */
#include "game/ui/BonusLevelsPopupView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LinearLayout.h"
#include "game/ui/BonusLevelsPopup.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/ResultView.h"

namespace game {

namespace {

using namespace menu_view;
using namespace result_view;

constexpr engine::Vec2 kWindowSize{860.0f, 1260.0f};
// Four entries and three gaps of 28 need 4 * 210 + 3 * 28 = 924, which fits the list's height of
// 1000.
constexpr engine::Vec2 kEntrySize{720.0f, 210.0f};
// Same order as the tier names in BonusLevelsPopup, since name and icon are matched by index.
const char* const kTierIcons[] = {"Icons/tier_bronze", "Icons/tier_silver", "Icons/tier_gold", "Icons/tier_diamond"};

/// Child 0 the plate, child 1 the picture, child 2 the text (the order BonusLevelsPopup reads).
engine::GameObject* MakeEntryTemplate(engine::Transform& parent) {
    engine::RectTransform* entry = Placed(parent, "ChallengeEntry", {0.5f, 0.5f}, {0.0f, 0.0f}, kEntrySize);
    engine::RectTransform* plate = Element(entry->transform(), "Plate");
    plate->Stretch();
    Sliced(*plate, "Panels/PanelInset", 40.0f)->raycastTarget = false;
    engine::RectTransform* icon = Placed(entry->transform(), "Icon", {0.0f, 0.5f}, {30.0f, 0.0f}, {160.0f, 160.0f});
    Picture(*icon, kTierIcons[0])->raycastTarget = false;
    // The icon ends at 30 + 160 = 190, so the name starts 40 after it and ends at 230 + 450 = 680
    // of the entry's 720.
    engine::RectTransform* name = Placed(entry->transform(), "Name", {0.0f, 0.5f}, {230.0f, 0.0f}, {450.0f, 120.0f});
    Label(*name, "BRONZE", 70.0f, kInk)->horizontalAlignment = engine::HorizontalAlignment::Left;
    entry->gameObject()->SetActive(false);
    return entry->gameObject();
}

}  // namespace

BonusLevelsPopup* BuildBonusLevelsPopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "BonusLevelsPopup");
    root->Stretch();
    auto* popup = root->gameObject()->AddComponent<BonusLevelsPopup>();
    AddDim(root->transform());
    engine::RectTransform* window = AddWindow(root->transform(), kWindowSize, -20.0f, 1.0f);
    engine::Transform& inside = window->transform();
    AddRibbon(inside, "Blue", "CHALLENGES", 620.0f);
    engine::Button* close = IconButton(inside, "CloseButton", "Grey", "close", {1.0f, 1.0f}, {30.0f, 30.0f}, 130.0f);
    close->onClick.Add(popup, &BonusLevelsPopup::OnEscapeEvent);

    engine::RectTransform* list = Placed(inside, "ChallengeList", {0.5f, 0.5f}, {0.0f, -40.0f}, {kEntrySize.x, 1000.0f});
    auto* column = list->gameObject()->AddComponent<engine::LinearLayout>();
    column->direction = engine::LinearLayout::Direction::Vertical;
    column->spacing = 28.0f;
    popup->container = list->gameObject()->ref();
    // The template hangs under the window and not under the list, so the column does not hold it
    // and DeleteChallenges, which clears the container, leaves it alone.
    popup->challengesPrefab = MakeEntryTemplate(inside)->ref();
    for (const char* icon : kTierIcons) popup->icons.push_back(Sprite(icon));
    popup->AddChallengeNames();
    // Comes last: without container or template it would add nothing, and without names or icons
    // the entries would be left blank or all show the bronze picture.
    popup->GenerateChallenges();
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
