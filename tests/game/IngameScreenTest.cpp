// The in-game screen: caption, score bar and star marks, hearts and their frames, tap hint, pause
// and the back key, and its mends (frame with no heart left, the animated heart, one OnStageChange).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/cargo/CargoBehavior.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/ui/BonusIngameScreen.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PausePopup.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

using game::IngameScreen;

int ActiveCount(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    int count = 0;
    // Counts an object's own active flag, whatever its parents' state, and treats an empty
    // reference as inactive.
    for (const auto& object : objects) count += object && object->activeSelf() ? 1 : 0;
    return count;
}

TEST(IngameCaptions, LevelAndScoreCaptions) {
    struct Case {
        int world, level;
        const char* caption;
    };
    // World and level are zero-based in code and one-based on screen, so (4, 11) reads "LEVEL
    // 5-12".
    for (const Case& c : {Case{0, 0, "LEVEL 1-1"}, Case{1, 4, "LEVEL 2-5"}, Case{4, 11, "LEVEL 5-12"}})
        EXPECT_EQ(game::LevelCaption(c.world, c.level), c.caption);
    struct Score {
        float score, max;
        const char* text;
    };
    // Single-precision sums leave noise below the hundredths: the caption does not show it.
    const float noisy = std::nextafter(229.35f, 0.0f);
    // Scores are rounded to hundredths without trailing zeros: 12.5 stays "12.5" and 0.004 becomes
    // "0". The float nearest 7.005 lies slightly above it, so it rounds up to "7.01".
    for (const Score& s : {Score{120.0f, 300.0f, "120/300"}, Score{0.0f, 48.0f, "0/48"}, Score{12.5f, 300.0f, "12.5/300"},
                           Score{106.4f, 106.4f, "106.4/106.4"}, Score{noisy, noisy, "229.35/229.35"},
                           Score{0.004f, 7.005f, "0/7.01"}})
        EXPECT_EQ(game::ScoreCaption(s.score, s.max), s.text);
}

class IngameScreenTest : public IngameFlowFixture {
protected:
    // Also used while the screen is hidden, because the lookup finds it whether or not it is
    // shown.
    IngameScreen& Ingame() { return Screen<IngameScreen>(); }
};

TEST_F(IngameScreenTest, ShowWritesTheCaptionScoreAndHintAndHeartModeShowsTheHeartsInTheirFrame) {
    BootToStartScreen(1);
    StartLevel(1, 4);
    IngameScreen& screen = Ingame();
    ASSERT_TRUE(Screens().IsShown<IngameScreen>());
    EXPECT_EQ(screen.currentLevelText->text, "LEVEL 2-5");
    EXPECT_EQ(screen.scoreText->text, game::ScoreCaption(0.0f, Level().maxScore));
    EXPECT_TRUE(screen.TapToDropText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(screen.scoreSlider->maxValue(), Level().maxScore);
    const int hearts = Level().hearts;
    // Protects the index hearts - 1 below, which would be -1 for an empty count.
    ASSERT_GE(hearts, 1);
    EXPECT_EQ(ActiveCount(screen.hearts), hearts);
    // Together with the exact count above, this proves that the lit icons are the first ones and
    // the rest are dark.
    for (int i = 0; i < hearts; ++i) EXPECT_TRUE(screen.hearts[i]->activeSelf()) << i;
    EXPECT_EQ(ActiveCount(screen.heartHolders), 1);
    // The frames are indexed by count less one: three hearts light heartHolders[2] and no other.
    EXPECT_TRUE(screen.heartHolders[hearts - 1]->activeSelf());
}

TEST_F(IngameScreenTest, StarModeShowsNoHeartAndNoFrame) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    EXPECT_EQ(ActiveCount(Ingame().hearts), 0);
    EXPECT_EQ(ActiveCount(Ingame().heartHolders), 0);
}

TEST_F(IngameScreenTest, TheBarFollowsTheScoreAndLightsTheStarMarks) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    IngameScreen& screen = Ingame();
    const float max = Level().maxScore;
    // Keeps the second case's score, a third of the maximum less 1, above zero.
    ASSERT_GT(max, 3.0f);
    // With a maximum of 300 the cases are 0, 99, 210 and 300, which light 0, 1, 2 and 3 marks.
    struct Case {
        float score;
        int stars;
    };
    // One third less 1 already lights the first mark (the correction of 1).
    for (const Case& c : {Case{0.0f, 0}, Case{max / 3.0f - 1.0f, 1}, Case{max * 0.7f, 2}, Case{max, 3}}) {
        Level().score = c.score;
        // Setting the field alone tells nobody. The screen learns of the new score through this
        // event.
        Level().onScoreChange.Invoke();
        // The bar moves to its value over time, so the checks wait until the animation has ended.
        game->Seconds(0.6);
        EXPECT_FLOAT_EQ(screen.scoreSlider->value(), c.score);
        EXPECT_EQ(ActiveCount(screen.starBorderImage), c.stars) << c.score;
        EXPECT_EQ(screen.borderImage->sprite, c.stars > 0 ? screen.starBorder : screen.noStarBorder);
        EXPECT_EQ(screen.scoreText->text, game::ScoreCaption(c.score, max));
    }
}

// The caption must fit its plate at every score a shipped level can show, in both modes' level
// files: the longest captions are the maximum and a score just under it with two decimals.
class ScoreCaptionFit : public IngameFlowFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ScoreCaptionFit, AtEveryShippedLevelsScoresTheCaptionFitsItsPlateReadably) {
    const int version = GetParam();
    BootToStartScreen(version);
    // Any level will do: it brings up the real screen so that the caption has its laid-out size.
    // The loop then writes each level's caption into that same text.
    StartLevel(0, 0);
    engine::Text& caption = *Screen<IngameScreen>().scoreText;
    const float width = caption.rectTransform().rect().size.x;
    ASSERT_GT(width, 0.0f);
    const auto& worlds = game::App::definitions->worldDefinitions.worldDefinitions;
    int checked = 0;
    for (const auto& [world, definition] : worlds)
        for (int level = 0; level < static_cast<int>(definition.levels.size()); ++level) {
            // Looks the maximum up without starting the level, which lets one boot cover the whole
            // table.
            const float max = game::LevelHelper::MaxScorePerLevel(world, level).first;
            for (const float score : {0.0f, max - 0.05f, max}) {
                caption.SetText(game::ScoreCaption(score, max));
                const std::string where = caption.text + " in " + std::to_string(world + 1) + "-" + std::to_string(level + 1);
                // The half unit allows for rounding in the text measurement.
                EXPECT_LE(caption.PreferredSize().x, width + 0.5f) << where;
                // The text may shrink to fit, but not below 70 percent of its nominal size: 40 may
                // be drawn at 28 at the smallest.
                EXPECT_GE(caption.drawnFontSize(), 0.7f * caption.fontSize) << where;
                // No float noise such as "106.399994": at most two decimals on either side.
                for (const std::string& number : {caption.text.substr(0, caption.text.find('/')), caption.text.substr(caption.text.find('/') + 1)})
                    EXPECT_LE(number.find('.') == std::string::npos ? 0 : number.size() - number.find('.') - 1, 2u) << where;
                ++checked;
            }
        }
    // Sixty levels at three scores make 180 checks. Without this count an empty or shortened level
    // table would pass unnoticed, and adding levels means changing it.
    EXPECT_EQ(checked, 3 * 60) << "version " << version;
}
INSTANTIATE_TEST_SUITE_P(BothModes, ScoreCaptionFit, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "HeartMode" : "StarMode"; });

TEST_F(IngameScreenTest, TheFirstDropHidesTheTapHint) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    // Raises the event without dropping a piece, so the hint is tested apart from the level's
    // cargo handling.
    Level().onCargoDropped.Invoke();
    EXPECT_FALSE(Ingame().TapToDropText->gameObject()->activeSelf());
}

TEST_F(IngameScreenTest, HidingSetsTheBarToZeroEvenWhileItAnimates) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    Level().score = Level().maxScore;
    Level().onScoreChange.Invoke();
    // Long enough for the bar to be under way and too short for it to arrive, so the hide
    // interrupts a running animation.
    game->Seconds(0.2);
    Screens().Hide<IngameScreen>();
    // No frame has run since the hide, so the zero must have been set at once and not by a later
    // update.
    EXPECT_FLOAT_EQ(Ingame().scoreSlider->value(), 0.0f);
    // Gives an animation that was not stopped the time to write to the bar again.
    game->Seconds(0.5);
    EXPECT_FLOAT_EQ(Ingame().scoreSlider->value(), 0.0f) << "the rewound animation writes no more";
}

TEST_F(IngameScreenTest, LosingAHeartAnimatesTheLastIconAndHidesItHalfASecondLater) {
    BootToStartScreen(1);
    StartLevel(0, 0);
    Level().hearts = 3;
    // The heart count was changed directly, so the screen is shown again to light the icons for
    // three hearts.
    Screens().Show<IngameScreen>();
    IngameScreen& screen = Ingame();
    Level().CargoLost();
    // The count has dropped from 3 to 2, so the icon that goes is index 2, the last of the three.
    EXPECT_EQ(screen.animatedHeart(), 2);
    // Stops halfway through the half second, where the icon is swollen but still present.
    game->Seconds(0.25);
    EXPECT_GT(screen.hearts[2]->transform.localScale.x, 1.0f);
    // Brings the total to 0.6 s, just past the moment the icon is hidden.
    game->Seconds(0.35);
    EXPECT_FALSE(screen.hearts[2]->activeSelf());
    // Scale and opacity must be back to normal on the hidden icon, or it would reappear swollen or
    // faded when a later show lights it.
    EXPECT_FLOAT_EQ(screen.hearts[2]->transform.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(screen.hearts[2]->GetComponent<engine::Image>()->alpha(), 1.0f);
    EXPECT_TRUE(screen.hearts[1]->activeSelf());
}

TEST_F(IngameScreenTest, DisableHeartHidesTheAnimatedIconNotTheOneTheLiveCountPointsAt) {
    BootToStartScreen(1);
    StartLevel(0, 0);
    Level().hearts = 3;
    Screens().Show<IngameScreen>();
    IngameScreen& screen = Ingame();
    Level().CargoLost();  // animates hearts[2]; the count is 2 now
    Level().hearts = 1;   // the live count moves on before the animation ends
    // Lets the animation finish while the live count is 1. Hiding by that count would switch off
    // hearts[1] and leave hearts[2] lit.
    game->Seconds(0.6);
    EXPECT_FALSE(screen.hearts[2]->activeSelf());
    EXPECT_TRUE(screen.hearts[1]->activeSelf()) << "hearts[hearts] is not the animated icon";
    EXPECT_TRUE(screen.hearts[0]->activeSelf());
}

TEST_F(IngameScreenTest, PausingAfterTheLastHeartShowsNoFrame) {
    BootToStartScreen(1);
    StartLevel(0, 0);
    Level().hearts = 1;
    Screens().Show<IngameScreen>();
    Level().CargoLost();  // the last heart: the fail comes 1 s later
    ASSERT_EQ(Level().hearts, 0);
    // Short enough that the delayed fail has not come yet, so the pause is opened in the gap with
    // no heart left.
    game->Seconds(0.3);
    ASSERT_TRUE(PressControl(Ingame(), "PauseButton"));
    ASSERT_TRUE(Popups().IsShown<game::PausePopup>());
    Popup<game::PausePopup>().HidePause();  // resume: the screen shows again with no heart
    ASSERT_TRUE(Screens().IsShown<IngameScreen>());
    // With no heart the usual index, count less one, would be -1, so the screen has to show no
    // frame at all.
    EXPECT_EQ(ActiveCount(Ingame().heartHolders), 0);
    EXPECT_EQ(ActiveCount(Ingame().hearts), 0);
}

TEST_F(IngameScreenTest, OnStageChangeIsSubscribedOnceHoweverOftenTheScreenShows) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    // The screen has been shown once by now, so its own subscription is already in this number.
    const int listeners = Level().onStageChanged.listenerCount();
    for (int i = 0; i < 3; ++i) {
        Screens().Hide<IngameScreen>();
        Screens().Show<IngameScreen>();
    }
    EXPECT_EQ(Level().onStageChanged.listenerCount(), listeners);
    StartLevel(0, 1);
    EXPECT_EQ(Level().onStageChanged.listenerCount(), listeners);
    // An unchanged listener count could also mean that nothing listens. The new caption shows that
    // the screen still follows the level.
    EXPECT_EQ(Ingame().currentLevelText->text, "LEVEL 1-2");
}

TEST_F(IngameScreenTest, PauseButtonAndBackKeyOpenThePausePopupUnlessPaused) {
    struct Case {
        bool backKey;
    };
    BootToStartScreen(0);
    StartLevel(0, 0);
    // Both ways run in the same game, so the second pass also needs the first resume to have
    // restored everything.
    for (const Case& c : {Case{false}, Case{true}}) {
        if (c.backKey) {
            BackKey();
        } else {
            ASSERT_TRUE(PressControl(Ingame(), "PauseButton"));
        }
        EXPECT_TRUE(Popups().IsShown<game::PausePopup>()) << c.backKey;
        EXPECT_FALSE(Screens().IsShown<IngameScreen>());
        EXPECT_TRUE(Level().pause);
        // Game time stands still, yet frames and input go on, which is why the back key below can
        // still resume.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        // While paused the screen's own handlers do nothing.
        Ingame().OnSettingsButtonClicked();
        // The handler was called directly on the hidden screen. It must neither show the screen
        // again nor disturb the pause.
        EXPECT_FALSE(Screens().IsShown<IngameScreen>());
        BackKey();  // the pause popup's back key resumes
        EXPECT_TRUE(Screens().IsShown<IngameScreen>());
        EXPECT_FALSE(Popups().IsShown<game::PausePopup>());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Level().pause);
    }
}

TEST_F(IngameScreenTest, TapsOnTheScreenOutsideThePauseButtonReachTheLevel) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    // The tap can only drop a piece that is ready, so the test waits until the current cargo may
    // move.
    ASSERT_TRUE(game->Until([&] { return Level().actualCargo && Level().actualCargo->canMove; }, 5.0));
    const int before = static_cast<int>(Level().cargoStack.size());
    game->PressOutsideControls();
    game->Frames(2);
    EXPECT_FALSE(Ingame().TapToDropText->gameObject()->activeSelf()) << "the drop reached the level";
    // The two frames may or may not have changed the stack, so this only rules out growth. The
    // hidden hint is the actual proof of the drop.
    EXPECT_LE(static_cast<int>(Level().cargoStack.size()), before);
}

TEST_F(IngameScreenTest, TheBonusScreenFollowsTheLevelAndItsPauseButtonKeepsItShown) {
    BootToStartScreen(0);
    StartLevel(0, 2);
    // The in-game screen opens the pause popup on the back key, so it must be gone for the back
    // key check below to speak for the bonus screen alone.
    Screens().Hide<IngameScreen>();
    Screens().Show<game::BonusIngameScreen>();
    auto& bonus = Screen<game::BonusIngameScreen>();
    EXPECT_EQ(bonus.currentLevelText->text, "LEVEL 1-3");
    Level().score = 7.0f;
    Level().onScoreChange.Invoke();
    EXPECT_EQ(bonus.scoreText->text, game::ScoreCaption(7.0f, Level().maxScore));
    BackKey();  // it does not react to the back key
    EXPECT_FALSE(Popups().IsShown<game::PausePopup>());
    ASSERT_TRUE(PressControl(bonus, "PauseButton"));
    EXPECT_TRUE(Popups().IsShown<game::PausePopup>());
    // Unlike the in-game screen, which is hidden when its pause button opens the popup, this one
    // stays up beneath it.
    EXPECT_TRUE(Screens().IsShown<game::BonusIngameScreen>());
}

}  // namespace
}  // namespace game_test
