// The start screen on stored sessions: the world pages, the grid's button kinds, the star counter,
// the locked world page, the world entry and the back key.
#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/CloudSave.h"
#include "game/app/GameServicesGlue.h"
#include "game/commands/UnlockNextLevelCommand.h"
#include "game/level/LevelManager.h"
#include "game/models/Models.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/MenuBackgroundChanger.h"
#include "game/ui/SettingsPopup.h"
#include "platform/GameServices.h"
#include "tests/game/StartScreenFixture.h"

namespace menu_test {
namespace {

class StartScreenTest : public MenuFixture {};

TEST_F(StartScreenTest, OnePagePerPortWithItsPictureAndName) {
    // One world in the progress is enough for five pages: the pages come from the ports and not
    // from what the player has reached.
    Boot({{12, {}}});
    engine::GameObject* container = engine::GameObject::Find("WorldContainer");
    ASSERT_NE(container, nullptr);
    const char* names[] = {"SUNNY HARBOR", "NORTH FJORD", "TROPIC LAGOON", "STEEL DOCK", "ICY BAY"};
    const char* ports[] = {"SunnyHarbor", "NorthFjord", "TropicLagoon", "SteelDock", "IcyBay"};
    ASSERT_EQ(container->transform.childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& entry = container->transform.GetChild(i)->gameObject();
        EXPECT_EQ(entry.GetComponentInChildren<engine::Text>()->text, names[i]);
        // The port's name only has to occur somewhere in the sprite's name, so a prefix or suffix
        // there does not matter.
        EXPECT_NE(entry.GetComponent<engine::Image>()->sprite->name.find(ports[i]), std::string::npos);
    }
    EXPECT_EQ(List()->pageCount(), 5);
}

// A stored progress and what the start screen should make of it. Page, level and world indices
// count from 0; the star text belongs to the shown page alone.
struct GridCase {
    const char* what;
    std::vector<WorldProgress> worlds;
    int page;
    const char* stars;
    int nextLevel;  // -1: none
    int adLevel;    // -1: none
};

class StartScreenGridTest : public MenuFixture, public ::testing::WithParamInterface<GridCase> {};

// Goes through the grid and derives each button's look from the progress. In "three played" levels
// 0 to 2 show 3, 2 and 1 stars, level 3 is selected and shows none, level 4 is locked but offers
// the ad, and the rest are locked and cannot be pressed.
TEST_P(StartScreenGridTest, ButtonKindsAndStarCounterFollowTheProgress) {
    const GridCase& c = GetParam();
    Boot(c.worlds);
    EXPECT_EQ(List()->currentPage, c.page);
    EXPECT_EQ(StarText(), c.stars);
    const std::vector<game::LevelButton*> buttons = LevelButtons();
    ASSERT_EQ(buttons.size(), size_t(kLevelsPerWorld));
    // The grid shows one world at a time, so the expectations come from the world of the current
    // page.
    const WorldProgress& world = c.worlds.at(size_t(c.page));
    for (int i = 0; i < kLevelsPerWorld; ++i) {
        game::LevelButton& button = *buttons[size_t(i)];
        SCOPED_TRACE(i);
        const bool unlocked = i < world.unlocked;
        const bool next = i == c.nextLevel;
        const bool ad = i == c.adLevel;
        EXPECT_EQ(button.worldId, c.page);
        EXPECT_EQ(button.isAdButton, ad);
        // The ad button is the one locked level that can still be pressed.
        EXPECT_EQ(button.button.Get(button.gameObject())->interactable, unlocked || ad);
        EXPECT_EQ(button.adImage.Get(button.gameObject())->gameObject()->activeSelf(), ad);
        EXPECT_EQ(button.button.Get(button.gameObject())->isSelected(), next);
        for (int s = 0; s < 3; ++s) {
            engine::Image* star = button.stars[size_t(s)].Get(button.gameObject());
            EXPECT_EQ(star->gameObject()->activeSelf(), unlocked && !next);
            // A level beyond the end of the stars list has earned none, just as the session
            // document stores it.
            const int earned = i < static_cast<int>(world.stars.size()) ? world.stars[size_t(i)] : 0;
            // The sprites are compared only where the stars are shown; on the other buttons they
            // are switched off.
            if (unlocked && !next) {
                EXPECT_EQ(star->sprite, s < earned ? button.activeStar : button.emptyStar);
            }
        }
        // A locked level has a lock sprite's text tag in place of its number, and the numbers
        // shown count from 1.
        if (unlocked) EXPECT_EQ(button.levelText.Get(button.gameObject())->text, std::to_string(i + 1));
        else EXPECT_EQ(button.levelText.Get(button.gameObject())->text, "<sprite=0>");
    }
}

// A full world is worth 12 times 3 = 36 stars. "second world open" expects 1/36 although the first
// world is complete, so the counter does not add worlds up. In "world done" page 1 is the last
// world in the progress: its level 11 stays selected, and no locked level is left for an ad.
INSTANTIATE_TEST_SUITE_P(
    Sessions, StartScreenGridTest,
    ::testing::Values(
        GridCase{"first start", {{1, {}}}, 0, "0/36", 0, 1},
        GridCase{"three played", {{4, {3, 2, 1}}}, 0, "6/36", 3, 4},
        GridCase{"second world open", {{12, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}}, {2, {1}}}, 1, "1/36", 1, 2},
        // The world's last level is unlocked and the next world exists: no level is next.
        GridCase{"world done", {{12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {12, {2}}}, 1, "2/36", 11, -1}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the spaces have to be
        // replaced.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(StartScreenTest, AWorldWhoseNextIsOpenHasNoNextLevel) {
    Boot({{12, {}}, {1, {}}});
    // Page 0: its last level is unlocked and world 1 is in the progress.
    List()->SetPage(0);
    // The boot opens the page of the furthest world, here 1; after the change of page the grid
    // needs frames to be rebuilt for world 0.
    game->Frames(2);
    for (game::LevelButton* button : LevelButtons())
        EXPECT_FALSE(button->button.Get(button->gameObject())->isSelected()) << button->levelId;
}

// A progress in which world 1 is still locked, and whether its single button offers the ad; that
// depends on the world before it.
struct LockedCase {
    const char* what;
    std::vector<WorldProgress> worlds;
    bool adButton;
};
class StartScreenLockedWorldTest : public MenuFixture, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(StartScreenLockedWorldTest, ShowsUnknownStarsOneButtonAndLogsWorldLocked) {
    Boot(GetParam().worlds);
    // Emptied after the boot, so that the message found below was written by the move to the
    // locked page.
    engine::Log::Clear();
    // A drag of 200 of the canvas's 1080 units, less than a fifth of its width, is enough to turn
    // the page; the 30 frames let the list come to rest.
    DragWorldList(-200.0f, 4);
    game->Frames(30);
    ASSERT_EQ(List()->currentPage, 1);
    // The text is three question marks, a slash and three more. The backslashes keep two question
    // marks and the slash from being read as a trigraph.
    EXPECT_EQ(StarText(), "?\?\?/?\?\?");
    EXPECT_TRUE(engine::Log::Contains("WORLD LOCKED"));
    ASSERT_NE(engine::GameObject::Find("LockedWorldNote"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("LockedWorldNote")->GetComponent<engine::Text>()->text, "WORLD LOCKED");
    const std::vector<game::LevelButton*> buttons = LevelButtons();
    // A locked world has one button in place of the twelve.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->levelId, 0);
    EXPECT_EQ(buttons[0]->isAdButton, GetParam().adButton);
    EXPECT_EQ(buttons[0]->button.Get(buttons[0]->gameObject())->interactable, GetParam().adButton);
    // The world entry of a locked world starts nothing.
    PressNamed("WorldEntry");
    EXPECT_TRUE(StartShown());
    EXPECT_FALSE(Screens()->IsShown<game::IngameScreen>());
    DragWorldList(200.0f, 4);
    EXPECT_EQ(engine::GameObject::Find("LockedWorldNote"), nullptr) << "an open world has no note";
}

// With all 12 levels of world 0 unlocked, world 1 is next in line and can be opened by an ad. With
// 5 unlocked it is out of reach, and the button does nothing.
INSTANTIATE_TEST_SUITE_P(Sessions, StartScreenLockedWorldTest,
                         ::testing::Values(LockedCase{"previous_world_done", {{12, {}}}, true},
                                           LockedCase{"previous_world_open", {{5, {}}}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(StartScreenTest, TheWorldEntryStartsTheWorldsNextLevel) {
    Boot({{4, {3, 3, 3}}});
    PressNamed("WorldEntry");
    EXPECT_FALSE(StartShown());
    EXPECT_TRUE(Screens()->IsShown<game::IngameScreen>());
    EXPECT_EQ(game->level()->currentWorld, 0);
    // Four levels are unlocked, so the last of them, index 3, is the next to play.
    EXPECT_EQ(game->level()->currentLevel, 3);
    // The grid's buttons go when the start screen is left.
    EXPECT_TRUE(LevelButtons().empty());
}

TEST_F(StartScreenTest, TheWorldEntryStartsAWorldOpenedDuringTheRun) {
    Boot({{12, {}}});
    ASSERT_EQ(game::App::models->playerModel.maxWorld, 0);
    game::UnlockNextLevelCommand unlock;  // as a win of the world's last level does
    // World 0 and level 11 are the last level of the first world, so the command opens world 1.
    unlock.doneWorldId = 0;
    unlock.doneLevelId = 11;
    unlock.Call();
    DragWorldList(-200.0f, 4);
    game->Frames(30);
    ASSERT_EQ(List()->currentPage, 1);
    // maxWorld keeps its value from the start of the run, so the entry has to go by the progress;
    // going by maxWorld, it would take world 1 for locked.
    EXPECT_EQ(game::App::models->playerModel.maxWorld, 0);
    PressNamed("WorldEntry");
    EXPECT_FALSE(StartShown());
    EXPECT_EQ(game->level()->currentWorld, 1);
    EXPECT_EQ(game->level()->currentLevel, 0);
}

TEST_F(StartScreenTest, TheGridScrollsByItselfOnlyFromTheEleventhLevel) {
    struct Case {
        int unlocked;
        bool scrolls;
    };
    for (const Case c : {Case{10, false}, Case{11, true}, Case{12, true}}) {
        Boot({{c.unlocked, {}}});
        engine::ScrollView* view = engine::GameObject::Find("LevelView")->GetComponent<engine::ScrollView>();
        game->Frames(2);
        // A position up to 1 counts as not scrolled, so tiny movements do not decide the case.
        EXPECT_EQ(view->contentPosition().y > 1.0f, c.scrolls) << c.unlocked << " at " << view->contentPosition().y;
        // Ends this game before the next boot. Boot creates the new harness before it replaces the
        // old one, so without this two would exist at once.
        game.reset();
    }
}

TEST_F(StartScreenTest, TheBackgroundFollowsTheSelectedWorld) {
    Boot({{12, {}}, {1, {}}});
    auto* changer = engine::GameObject::Find("MenuBackground")->GetComponent<game::MenuBackgroundChanger>();
    // The boot opens on world 1, so its picture shows first, and the drag to the right then leads
    // back to world 0.
    EXPECT_EQ(changer->backgroundHolder->sprite, changer->backgrounds.at(1));
    DragWorldList(200.0f, 4);
    EXPECT_EQ(changer->backgroundHolder->sprite, changer->backgrounds.at(0));
}

TEST_F(StartScreenTest, TheShownScreenRedrawsOnAMergedCloudProgressAndAHiddenOneDoesNot) {
    Boot({{1, {}}});
    int swaps = 0;
    // Added after the boot, so the redraws made while starting are not counted.
    Screens()->startScreenSwap.Add([&] { ++swaps; });
    game::CloudSave::progressMerged.Invoke();
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(LevelButtons().size(), size_t(kLevelsPerWorld)) << "redrawn, not drawn twice";

    // Starting a level hides the start screen, which must then give up its listener: the second
    // merge leaves the count at 1.
    PressNamed("WorldEntry");
    ASSERT_FALSE(StartShown());
    game::CloudSave::progressMerged.Invoke();
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(game::CloudSave::progressMerged.listenerCount(), 0);
}

TEST_F(StartScreenTest, TheBackKeyQuitsFromTheStartScreenAlone) {
    Boot({{1, {}}});
    // Nothing lies over the start screen here, so the key reaches the screen's own handler.
    BackKey();
    EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TEST_F(StartScreenTest, TheBackKeyClosesTheSettingsPopupWithoutQuitting) {
    Boot({{1, {}}});
    PressNamed("SettingsButton");
    ASSERT_TRUE(Popups()->IsShown<game::SettingsPopup>());
    BackKey();
    EXPECT_FALSE(engine::Engine::Get().quitRequested());
    EXPECT_FALSE(Popups()->IsShown<game::SettingsPopup>());
    EXPECT_TRUE(StartShown());
    EXPECT_EQ(game::App::OnEscape.listenerCount(), 1) << "the start screen's handler alone, once";
    EXPECT_EQ(LevelButtons().size(), size_t(kLevelsPerWorld));  // one grid, not two
    // The second press shows that closing the popup gave the key back to the start screen.
    BackKey();
    EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TEST_F(StartScreenTest, TheMouseWheelScrollsTheLevelGridWithinItsEnds) {
    Boot({{3, {}}});
    engine::ScrollView* grid = Screens()->Find<game::StartScreen>()->scrollRect.Get();
    ASSERT_NE(grid, nullptr);
    game->Seconds(1.0);  // the buttons have bounced in
    const engine::Vec2 overGrid = PlaceOf(*engine::GameObject::Find("LevelView"));
    // Sends one wheel event over the grid and returns the position it leads to. Negative notches
    // move towards the last row and raise y.
    auto wheel = [&](float notches) {
        engine::InputEvent event;
        event.type = engine::InputEvent::Type::Scroll;
        event.position = overGrid;
        event.scrollDelta = {0.0f, notches};
        engine::Engine::Get().input().Queue(event);
        game->Frames(2);
        return grid->contentPosition().y;
    };
    EXPECT_FLOAT_EQ(grid->contentPosition().y, 0.0f) << "the first rows show";
    EXPECT_FLOAT_EQ(wheel(-1.0f), 125.0f) << "a notch down moves half a row up";
    // Twenty notches of 125 would lead to 2625, far past the end, so the value returned is the
    // grid's lower limit.
    const float bottom = wheel(-20.0f);
    // Makes sure the grid is longer than one notch; otherwise the first step would already have
    // met the limit.
    EXPECT_GT(bottom, 125.0f);
    EXPECT_FLOAT_EQ(wheel(-1.0f), bottom) << "the grid stops at its last row";
    EXPECT_FLOAT_EQ(wheel(20.0f), 0.0f) << "and at its first";
    EXPECT_TRUE(StartShown());
}

TEST_F(StartScreenTest, TheBackKeyClosesAGameServicesViewWithoutQuitting) {
    struct Case {
        const char* button;
        platform::GameServicesView view;
    };
    const Case cases[] = {{"AchievementsButton", platform::GameServicesView::Achievements},
                          {"LeaderboardButton", platform::GameServicesView::Leaderboard}};
    Boot({{1, {}}});
    // The two buttons need a signed-in player to open their views, so a failed sign-in is reported
    // here and not as a missing view.
    ASSERT_TRUE(game::App::IsSignedIn()) << "the silent sign-in of a headless run succeeds";
    for (const Case& c : cases) {
        PressNamed(c.button);
        ASSERT_EQ(game::GameServicesGlue::gameServices()->OpenView(), c.view) << c.button;
        // Closes the view before the next button is pressed, so each case starts from the bare
        // start screen.
        BackKey();
        EXPECT_FALSE(engine::Engine::Get().quitRequested()) << c.button;
        EXPECT_EQ(game::GameServicesGlue::gameServices()->OpenView(), platform::GameServicesView::None) << c.button;
        EXPECT_TRUE(StartShown()) << c.button;
    }
    BackKey();
    EXPECT_TRUE(engine::Engine::Get().quitRequested()) << "with the view closed, the back key quits from the start screen";
}

}  // namespace
}  // namespace menu_test
