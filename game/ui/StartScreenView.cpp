/*
 * Builds the start screen as a tree of objects in code and connects it to its StartScreen
 * component. BuildStartScreen makes the root and calls one helper for each part; the helpers
 * return the objects the component later works with, and it stores them as references. World
 * entries and level buttons are not created here: two templates lie under an inactive object, and
 * the world list and level grid start empty. The component has to be on the root before the menu
 * buttons are made, because their clicks are bound to it. The finished tree is handed back
 * switched off.
 */
#include "game/ui/StartScreenView.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UiAssets.h"
#include "game/ui/LevelButton.h"
#include "game/ui/MenuBackgroundChanger.h"
#include "game/ui/PagedWorldList.h"
#include "game/ui/StartScreen.h"
#include "game/ui/kit/MenuView.h"
#include "game/ui/kit/PressedLook.h"

namespace game {

namespace {

using namespace menu_view;

// Portrait reference 1080 x 1920; y grows upwards, positions are from the named anchor.
constexpr float kWorldListTop = -400.0f;
constexpr engine::Vec2 kWorldListSize{1080.0f, 500.0f};
constexpr engine::Vec2 kWorldPictureSize{560.0f, 350.0f};
constexpr float kLevelPanelTop = -890.0f;
constexpr engine::Vec2 kLevelPanelSize{980.0f, 800.0f};
// Three columns and three rows in view: the grid scrolls by itself to the tenth level and later.
constexpr float kLevelCell = 250.0f;
constexpr float kLevelColumnGap = 40.0f;
constexpr int kLevelColumns = 3;
/// Level buttons start small and bounce up to LevelButton::kShownScale.
constexpr float kLevelButtonStartScale = 0.45f;

// Picture names: each one becomes a sprite path under Backgrounds/, and the first also names the
// MiniWorlds/ picture of the world template. Renaming an entry therefore needs pictures of the
// same name.
const char* const kPorts[] = {"SunnyHarbor", "NorthFjord", "TropicLagoon", "SteelDock", "IcyBay"};

// The picture starts as the first port, and the changer receives the sprites in the order of
// kPorts, so index 0 is the picture already on show.
void AddBackground(engine::Transform& screen) {
    engine::RectTransform* rect = Element(screen, "MenuBackground");
    rect->Stretch();
    engine::Image* image = Picture(*rect, std::string("Backgrounds/") + kPorts[0], false);
    auto* changer = rect->gameObject()->AddComponent<MenuBackgroundChanger>();
    changer->backgroundHolder = engine::MakeRef(image);
    for (const char* port : kPorts) changer->backgrounds.push_back(Sprite(std::string("Backgrounds/") + port));
}

// Returns the text rather than the pill, since the number is the part that changes later. "0/0"
// stands there until a count is written.
engine::Text* AddStarCounter(engine::Transform& screen) {
    engine::RectTransform* pill = Placed(screen, "StarCounter", {0.0f, 1.0f}, {40.0f, -40.0f}, {370.0f, 124.0f});
    Sliced(*pill, "Panels/Panel", 44.0f)->color = kInk.WithAlpha(0.82f);
    engine::RectTransform* star = Placed(pill->transform(), "StarIcon", {0.0f, 0.5f}, {6.0f, 4.0f}, {128.0f, 128.0f});
    Picture(*star, "Icons/star")->raycastTarget = false;
    engine::RectTransform* textRect = Placed(pill->transform(), "StarText", {1.0f, 0.5f}, {-16.0f, 0.0f}, {226.0f, 100.0f});
    engine::Text* text = Label(*textRect, "0/0", 54.0f);
    text->horizontalAlignment = engine::HorizontalAlignment::Center;
    // A long count such as "120/150" must stay on one line, as the pill has room for one.
    text->wrap = false;
    return text;
}

void AddLogo(engine::Transform& screen) {
    engine::RectTransform* rect = Placed(screen, "Logo", {0.5f, 1.0f}, {0.0f, -170.0f}, {540.0f, 264.0f});
    // The logo is decoration: with raycastTarget off it does not catch pointer presses.
    Picture(*rect, "Logo")->raycastTarget = false;
}

/// The template of one world entry: the button is the port's picture, its name on a plate below.
engine::GameObject* MakeWorldTemplate(engine::Transform& templates) {
    // The button and the port picture share one object, so the picture's area is what can be
    // pressed. The plate hangs 70 units lower and is no pointer target itself.
    engine::RectTransform* entry = Placed(templates, "WorldEntry", {0.5f, 0.5f}, {0.0f, 40.0f}, kWorldPictureSize);
    Picture(*entry, std::string("MiniWorlds/") + kPorts[0]);
    entry->gameObject()->AddComponent<engine::Button>()->pressedColor = engine::Color::Hex(0xDDE6F5);
    engine::RectTransform* plate = Placed(entry->transform(), "NamePlate", {0.5f, 0.0f}, {0.0f, -70.0f}, {470.0f, 104.0f});
    Sliced(*plate, "Panels/ButtonOrange", 46.0f)->raycastTarget = false;
    engine::Text* name = Caption(plate->transform(), "SUNNY HARBOR", 54.0f);
    name->rectTransform().anchoredPosition = {0.0f, 6.0f};
    name->wrap = false;
    return entry->gameObject();
}

/// The world pager: a horizontal scroll view whose content holds the entries, paged and snapped.
engine::GameObject* AddWorldList(engine::Transform& screen) {
    engine::RectTransform* list = Placed(screen, "WorldList", {0.5f, 1.0f}, {0.0f, kWorldListTop}, kWorldListSize);
    // An invisible surface, so that a drag between the entries still moves the list.
    list->gameObject()->AddComponent<engine::Image>()->color = kWhite.WithAlpha(0.0f);
    // Sits on the same object as the invisible image and the PagedWorldList, so drag surface,
    // scrolling and paging belong to one rectangle.
    auto* view = list->gameObject()->AddComponent<engine::ScrollView>();
    view->horizontal = true;
    view->vertical = false;
    view->scrollSensitivity = 0.0f;  // pages turn by swipes; the wheel is the level grid's
    list->gameObject()->AddComponent<PagedWorldList>();
    engine::RectTransform* content = Element(list->transform(), "WorldContainer");
    // The content starts centred and exactly as large as the view, 1080 by 500.
    content->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kWorldListSize.x, kWorldListSize.y});
    view->content.Set(content);
    // The content is returned, not the list, because the world entries are parented to it.
    return content->gameObject();
}

/// The template of one level button: the face, its number (a lock until set), three stars, the ad
/// badge and the new-cargo marker.
engine::GameObject* MakeLevelButtonTemplate(engine::Transform& templates) {
    engine::RectTransform* rect = Placed(templates, "LevelButton", {0.5f, 0.5f}, {0.0f, 0.0f}, {kLevelCell, kLevelCell});
    rect->gameObject()->tag = "LevelButton";
    // The small scale belongs to the template, so a copy begins at 0.45 and needs to be scaled up
    // before it has its full size.
    rect->transform().localScale = engine::Vec3(kLevelButtonStartScale);
    // The face, the lock text and the empty stars together make the template look like a locked
    // level, so a copy that has not been set up yet does not pass for an open one.
    engine::Image* face = Picture(*rect, "Panels/LevelButtonLocked", false);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    // White leaves the face untinted when pressed or selected; the press shows through the sprite
    // that PressedLook is given instead.
    button->pressedColor = kWhite;
    button->selectedColor = kWhite;
    rect->gameObject()->AddComponent<PressedLook>()->pressedSprite = Sprite("Panels/LevelButtonPressed");

    engine::RectTransform* textRect = Placed(rect->transform(), "LevelText", {0.5f, 0.5f}, {0.0f, 18.0f}, {200.0f, 150.0f});
    engine::Text* number = Label(*textRect, "<sprite=0>", 120.0f);
    // The tag <sprite=0> in the text picks the first sprite of this set, the lock. The set has to
    // stay on the text for as long as that tag may be shown.
    number->SetSpriteSet(std::make_shared<engine::SpriteSet>("lock", std::vector{Sprite("Icons/lock")}));
    number->wrap = false;

    auto* level = rect->gameObject()->AddComponent<LevelButton>();
    level->face.Set(face);
    level->button.Set(button);
    level->levelText.Set(number);
    level->openSprite = Sprite("Panels/LevelButtonOpen");
    level->nextSprite = Sprite("Panels/LevelButtonNext");
    level->lockedSprite = Sprite("Panels/LevelButtonLocked");
    level->activeStar = Sprite("Icons/star");
    level->emptyStar = Sprite("Icons/star_empty");
    // Places and sizes are read by the same index, left to right: the middle star is larger (92
    // against 78) and sits 14 units lower than its neighbours. The index is also the slot in
    // LevelButton's stars, so the order decides which star is the first.
    const engine::Vec2 starPlaces[] = {{-62.0f, -78.0f}, {0.0f, -92.0f}, {62.0f, -78.0f}};
    const float starSizes[] = {78.0f, 92.0f, 78.0f};
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* star = Placed(rect->transform(), "Star", {0.5f, 0.5f}, starPlaces[i], {starSizes[i], starSizes[i]});
        engine::Image* image = Picture(*star, "Icons/star_empty");
        image->raycastTarget = false;
        level->stars[size_t(i)].Set(image);
    }
    engine::RectTransform* badge = Placed(rect->transform(), "AdBadge", {0.5f, 0.5f}, {70.0f, 74.0f}, {104.0f, 104.0f});
    engine::Image* adImage = Picture(*badge, "Icons/ad_badge");
    adImage->raycastTarget = false;
    // The object is switched off while adImage refers to the picture on it, so showing the badge
    // means activating the object, not just the image. The new-cargo marker below starts hidden in
    // the same way.
    badge->gameObject()->SetActive(false);
    level->adImage.Set(adImage);
    engine::RectTransform* marker = Placed(rect->transform(), "NewCargo", {0.5f, 0.5f}, {-74.0f, 74.0f}, {96.0f, 96.0f});
    Picture(*marker, "Icons/new_cargo")->raycastTarget = false;
    marker->gameObject()->SetActive(false);
    level->newCargo.Set(marker);
    return rect->gameObject();
}

/// The panel with the level grid: a vertical scroll view over a grid of three columns.
engine::GameObject* AddLevelPanel(engine::Transform& screen, engine::ScrollView** viewOut, engine::GameObject** noteOut) {
    // Both out pointers are written without a check, so the caller must pass valid addresses. The
    // return value is the scrolling content, the parent for the level buttons.
    engine::RectTransform* panel = Placed(screen, "LevelPanel", {0.5f, 1.0f}, {0.0f, kLevelPanelTop}, kLevelPanelSize);
    ShadowedPanel(*panel, kCream.WithAlpha(0.94f));
    engine::RectTransform* viewport = Element(panel->transform(), "LevelView");
    viewport->Stretch(18.0f);
    // A fully transparent picture gives the gaps between the buttons a surface, so a drag that
    // starts there still moves the grid.
    viewport->gameObject()->AddComponent<engine::Image>()->color = kWhite.WithAlpha(0.0f);
    // Cuts off the rows that have been scrolled beyond the viewport; without it they would be
    // drawn over the rest of the screen.
    viewport->gameObject()->AddComponent<engine::RectMask>();
    auto* view = viewport->gameObject()->AddComponent<engine::ScrollView>();
    view->horizontal = false;
    view->vertical = true;
    view->scrollSensitivity = kLevelCell * 0.5f;  // half a row of buttons per wheel notch
    engine::RectTransform* content = Element(viewport->transform(), "LevelContent");
    // Anchored along the whole top edge with the pivot at the top centre: the width follows the
    // viewport, and added height extends downwards, so the first row stays at the top when the
    // grid grows.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->pivot = {0.5f, 1.0f};
    content->sizeDelta = {0.0f, 0.0f};
    auto* grid = content->gameObject()->AddComponent<engine::GridLayout>();
    grid->cellSize = {kLevelCell, kLevelCell};
    // The gap lies between columns only; rows touch. Three columns take 3 * 250 + 2 * 40 = 830
    // units, which fits the 980 wide panel.
    grid->spacing = {kLevelColumnGap, 0.0f};
    grid->columns = kLevelColumns;
    grid->padding = {0.0f, 0.0f, 24.0f, 24.0f};
    // The content's height comes from the rows, which is why sizeDelta starts at zero. Ten levels
    // in three columns make four rows, 4 * 250 = 1000 units before padding, more than the 800 of
    // the panel, so the grid has something to scroll.
    grid->fitHeight = true;
    view->content.Set(content);
    *viewOut = view;
    // The note is a child of the panel and not of the content, so it neither moves with the grid
    // nor goes away when the level buttons are cleared.
    engine::RectTransform* note = Placed(panel->transform(), "LockedWorldNote", {0.5f, 0.0f}, {0.0f, 150.0f}, {820.0f, 300.0f});
    Label(*note, "WORLD LOCKED", 72.0f, kInk);
    engine::RectTransform* hint = Placed(note->transform(), "Hint", {0.5f, 0.0f}, {0.0f, -40.0f}, {820.0f, 120.0f});
    Label(*hint, "Finish the previous port to open it", 44.0f, kInk.WithAlpha(0.7f));
    note->gameObject()->SetActive(false);
    *noteOut = note->gameObject();
    return content->gameObject();
}

// Anchors name the screen corner and the offsets point inwards from it: the settings button at the
// top right moves by -40 on both axes, and the two lower buttons mirror each other at 70 and -70.
void AddMenuButtons(engine::Transform& screen, StartScreen& start) {
    IconButton(screen, "SettingsButton", "Orange", "settings", {1.0f, 1.0f}, {-40.0f, -40.0f}, 140.0f)
        ->onClick.Add(&start, &StartScreen::OnSettingsButtonClicked);
    IconButton(screen, "AchievementsButton", "Green", "achievements", {0.0f, 0.0f}, {70.0f, 46.0f}, 160.0f)
        ->onClick.Add(&start, &StartScreen::ShowAchievements);
    IconButton(screen, "LeaderboardButton", "Blue", "leaderboard", {1.0f, 0.0f}, {-70.0f, 46.0f}, 160.0f)
        ->onClick.Add(&start, &StartScreen::ShowLeaderboards);
}

}  // namespace

StartScreen* BuildStartScreen(engine::Transform& screens) {
    engine::RectTransform* root = Element(screens, "StartScreen");
    root->Stretch();
    // The background goes first: its changer must hear the swap that the world list's start raises.
    AddBackground(root->transform());
    auto* start = root->gameObject()->AddComponent<StartScreen>();
    start->starText = engine::MakeRef(AddStarCounter(root->transform()));
    AddLogo(root->transform());

    engine::RectTransform* templates = Element(root->transform(), "Templates");
    templates->Stretch();
    // Only the holder is switched off, not the templates themselves. They stay unseen here, while
    // a copy put under an active parent appears without being activated first.
    templates->gameObject()->SetActive(false);
    start->worldPrefab = MakeWorldTemplate(templates->transform())->ref();
    start->levelImagePrefab = MakeLevelButtonTemplate(templates->transform())->ref();

    start->container = AddWorldList(root->transform())->ref();
    engine::ScrollView* levelView = nullptr;
    engine::GameObject* note = nullptr;
    // The call fills levelView and note, so it has to run before the two references below are
    // taken from them.
    start->levelContent = AddLevelPanel(root->transform(), &levelView, &note)->ref();
    start->lockedWorldNote = note->ref();
    start->scrollRect = engine::MakeRef(levelView);
    AddMenuButtons(root->transform(), *start);
    // Switched off last, when the references and click handlers are in place; the screen appears
    // when it is shown.
    root->gameObject()->SetActive(false);
    return start;
}

}  // namespace game
