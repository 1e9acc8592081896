// The win popup: what it shows, its staged animations replayed on every showing, the flying hearts,
// the new-cargo bar, and its buttons pressed on screen (next level, replay, main menu).
#include <gtest/gtest.h>

#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/models/Models.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/WinPopup.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

using game::WinPopup;

// Plays levels through the real game flow and then reads the popup's own controls. Tests that need
// the finished result go through WinLevel; those about timing or the cargo bar end the level
// themselves and look sooner.
class WinPopupTest : public IngameFlowFixture {
protected:
    WinPopup& Win() { return Popup<WinPopup>(); }
    /// Plays level (world, level) to a three-star end and waits for every staged part to be in.
    void WinLevel(int world, int level) {
        StartLevel(world, level);
        // Reaching the maximum score is what makes the end a three-star one.
        EndWithScore(Level().maxScore);
        ASSERT_TRUE(Popups().IsShown<WinPopup>());
        // Scales and slider values are animated, so reading them sooner would catch them half
        // grown.
        game->Seconds(3.6);
    }
};

TEST_F(WinPopupTest, AWonLevelReplacesTheInGameScreenWithTheResult) {
    BootToStartScreen(0);
    WinLevel(0, 1);
    WinPopup& win = Win();
    EXPECT_FALSE(Screens().IsShown<game::IngameScreen>());
    // Indices count from zero and the label from one: world 0, level 1 reads "1-2".
    EXPECT_EQ(win.levelText->text, "Level: 1-2");
    EXPECT_EQ(win.statusText->text, "WELL DONE");
    EXPECT_TRUE(win.nextLevelButton->gameObject()->activeSelf());
    // The button comes to rest at 1.5 while the groups below rest at 1. The tolerance allows for
    // small rounding at the end of a tween.
    EXPECT_NEAR(win.nextLevelButton->transform().localScale.x, 1.5f, 1e-3f);
    EXPECT_NEAR(win.levelInfo->transform.localScale.x, 1.0f, 1e-3f);
    EXPECT_NEAR(win.smallButtons->transform.localScale.x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(win.scoreSlider->maxValue(), Level().maxScore);
    EXPECT_FLOAT_EQ(win.scoreSlider->value(), Level().score);
}

TEST_F(WinPopupTest, AnimationsStartAgainFromTheBeginningOnEveryShowingAndHideRewindsThem) {
    BootToStartScreen(0);
    WinLevel(0, 0);
    const float startScale = 0.0f;  // the scene value the staged groups grow from
    // Hide itself must put the values back, as no frame runs before the checks. The second win
    // then shows that the animations grow again from zero and do not merely keep their old end
    // values.
    Win().Hide();
    EXPECT_FLOAT_EQ(Win().levelInfo->transform.localScale.x, startScale);
    EXPECT_FLOAT_EQ(Win().nextLevelButton->transform().localScale.x, startScale);
    EXPECT_FLOAT_EQ(Win().scoreSlider->value(), 0.0f) << "the score bar is rewound too";
    WinLevel(0, 0);
    EXPECT_NEAR(Win().nextLevelButton->transform().localScale.x, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(Win().scoreSlider->value(), Level().score);
    // The sun is still moving after the staged parts have come to rest, so this tween has to be
    // running again on the second showing.
    EXPECT_TRUE(Win().sunTween.IsPlaying());
}

TEST_F(WinPopupTest, InHeartModeTheRemainingHeartsFlyOffAndNoCopyOutlivesTheShowing) {
    struct Case {
        int version;
        int hearts;
    };
    for (const Case& c : {Case{1, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.version);
        BootToStartScreen(c.version);
        StartLevel(0, 0);
        // The count is taken before the level ends. Version 1 is heart mode and expects one copy
        // for each heart of the level; version 0 expects none.
        const int expected = c.version == 1 ? Level().hearts : 0;
        EndWithScore(Level().maxScore);
        // The wait has to fall after the copies are made at about 1 s and before they are gone, so
        // a change to the animation's timing can break this check.
        game->Seconds(1.2);  // ShowStars runs at about 1 s
        EXPECT_EQ(Win().heartCopies(), expected);
        Win().Hide();
        // The copies are counted one frame after Hide, which leaves that frame for their removal.
        game->Frames(1);
        EXPECT_EQ(Win().heartCopies(), 0);
        // Drops the whole game, so the next case boots in its own mode with nothing carried over.
        game.reset();
    }
}

TEST_F(WinPopupTest, NewCargoBarFollowsTheDistancesOfTheWonLevel) {
    BootToStartScreen(0);
    // Every level's row of the table, as the popup shows it.
    auto& table = game::App::definitions->worldDefinitions.nextNewCargo;
    for (int level = 0; level < 4; ++level) {
        StartLevel(0, level);
        EndWithScore(Level().maxScore);
        const game::NewCargo& entry = table[0][level];
        WinPopup& win = Win();
        // The distance to the next cargo picks one of three displays: -1 hides the panel and shows
        // the coming-soon text, 0 shows the panel with the extra text, and any other value shows
        // the panel alone.
        EXPECT_EQ(win.newCargo->activeSelf(), entry.nextCargoDist != -1) << level;
        EXPECT_EQ(win.extraText->gameObject()->activeSelf(), entry.nextCargoDist == 0) << level;
        EXPECT_EQ(win.comingSoonText->gameObject()->activeSelf(), entry.nextCargoDist == -1) << level;
        // The bar spans the way from the previous cargo to the next, and its value is the part
        // already covered.
        EXPECT_FLOAT_EQ(win.nextCargoSlider->maxValue(), static_cast<float>(entry.nextCargoDist + entry.previousCargoDist));
        EXPECT_FLOAT_EQ(win.nextCargoSlider->value(), static_cast<float>(entry.previousCargoDist));
        win.Hide();
    }
}

TEST_F(WinPopupTest, TheNewCargoRulesOnHandMadeDistances) {
    BootToStartScreen(0);
    WinPopup& win = Win();
    struct Case {
        int next, previous;
        bool panel, extra, soon;
        float value, max;
    };
    // A reference into the loaded definitions: writing to it changes the row that
    // ShowNewCargoProgress looks up for world 0, level 0, so no level has to be played.
    auto& entry = game::App::definitions->worldDefinitions.nextNewCargo[0][0];
    // Distances 3 and 2 give a bar of 2 out of 5, and 0 and 4 a full bar of 4 out of 4. With -1
    // and 3 the maximum is 3 - 1 = 2, and the value 3 is held down to 2.
    for (const Case& c : {Case{3, 2, true, false, false, 2.0f, 5.0f}, Case{0, 4, true, true, false, 4.0f, 4.0f},
                          Case{-1, 3, false, false, true, 2.0f, 2.0f}}) {
        entry.nextCargoDist = c.next;
        entry.previousCargoDist = c.previous;
        game::ShowNewCargoProgress({0, 0, win.newCargo, win.extraText, win.comingSoonText, win.nextCargoSlider});
        EXPECT_EQ(win.newCargo->activeSelf(), c.panel) << c.next;
        EXPECT_EQ(win.extraText->gameObject()->activeSelf(), c.extra) << c.next;
        EXPECT_EQ(win.comingSoonText->gameObject()->activeSelf(), c.soon) << c.next;
        EXPECT_FLOAT_EQ(win.nextCargoSlider->maxValue(), c.max) << c.next;
        EXPECT_FLOAT_EQ(win.nextCargoSlider->value(), c.value) << c.next;
    }
}

TEST_F(WinPopupTest, TheNextLevelButtonStartsTheNextLevel) {
    BootToStartScreen(0);
    WinLevel(0, 0);
    // Checked before the press: the win itself unlocks the next level, not the button.
    EXPECT_TRUE(game::App::models->playerModel.levelUnlocked(0, 1));
    ASSERT_TRUE(PressControl(Win(), "NextLevelButton"));
    EXPECT_FALSE(Popups().IsShown<WinPopup>());
    EXPECT_TRUE(Screens().IsShown<game::IngameScreen>());
    EXPECT_EQ(Level().currentLevel, 1);
    EXPECT_EQ(Screen<game::IngameScreen>().currentLevelText->text, "LEVEL 1-2");
}

TEST_F(WinPopupTest, AfterAWorldsLastLevelTheNextLevelButtonOpensTheStartScreen) {
    BootToStartScreen(0);
    // The last index comes from the definitions, so the test still hits the end of the world when
    // levels are added.
    const int last = static_cast<int>(game::App::definitions->worldDefinitions.worldDefinitions.at(0).levels.size()) - 1;
    WinLevel(0, last);
    ASSERT_TRUE(PressControl(Win(), "NextLevelButton"));
    EXPECT_FALSE(Popups().IsShown<WinPopup>());
    EXPECT_TRUE(Screens().IsShown<game::StartScreen>());
    // Finishing world 0 unlocks the first level of world 1, yet the button leads to the start
    // screen and does not start that level.
    EXPECT_TRUE(game::App::models->playerModel.levelUnlocked(1, 0));
}

TEST_F(WinPopupTest, TheSmallButtonsReplayOrReturnToTheMainMenu) {
    struct Case {
        const char* button;
        bool replays;
    };
    for (const Case& c : {Case{"RestartButton", true}, Case{"HomeButton", false}}) {
        SCOPED_TRACE(c.button);
        BootToStartScreen(0);
        // Level 2 is used because a replay that wrongly began at the first level would then show
        // up in currentLevel.
        WinLevel(0, 2);
        ASSERT_TRUE(PressControl(Win(), c.button));
        EXPECT_FALSE(Popups().IsShown<WinPopup>());
        EXPECT_EQ(Screens().IsShown<game::IngameScreen>(), c.replays);
        EXPECT_EQ(Screens().IsShown<game::StartScreen>(), !c.replays);
        if (c.replays) {
            EXPECT_EQ(Level().currentLevel, 2);
            // A replay must be a new attempt; showing the in-game screen over the finished one
            // would not be enough.
            EXPECT_FALSE(Level().attemptEnded());
        }
        game.reset();
    }
}

TEST_F(WinPopupTest, TheBackKeyDoesNothingWhileTheWinPopupIsShown) {
    BootToStartScreen(0);
    WinLevel(0, 0);
    // On the start screen this key asks to quit, so the test also makes sure that no quit request
    // gets through from here.
    BackKey();
    EXPECT_TRUE(Popups().IsShown<WinPopup>());
    EXPECT_FALSE(Screens().IsShown<game::IngameScreen>());
    EXPECT_FALSE(Screens().IsShown<game::StartScreen>());
    EXPECT_FALSE(game->runner().engine().quitRequested());
}

}  // namespace
}  // namespace game_test
