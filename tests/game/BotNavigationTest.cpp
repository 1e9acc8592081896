// The bot moves between levels only by presses on the panels' own buttons. Each case boots the
// game with --autoplay on a stored session; the test decides how each attempt ends (the ship leaves
// with the full or with no score), and checks the bot's moves and the way each level was entered
// (the analytics' "coming_from", set by the button that started it). An attempt that never ends is
// replayed through the pause popup.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/GameRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/InterfaceNavigator.h"
#include "game/ui/FailPopup.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PausePopup.h"
#include "tests/game/IngameFlowFixture.h"
#include "tests/game/StartScreenFixture.h"

namespace game_test {
namespace {

struct NavigationCase {
    const char* what;
    /// Empty: a first start (the consent popup comes first).
    std::string session;
    std::string levels;
    int maxLevels = -1;
    /// How the attempts end, in order: true the ship leaves with the full score, false with none.
    std::vector<bool> outcomes;
    std::vector<std::string> moves;
    /// "coming_from" of every level start, in order.
    std::vector<std::string> origins;
    /// (world, level) of every attempt the bot reported.
    std::vector<std::pair<int, int>> attempts;
};

std::string Progress(const std::vector<menu_test::WorldProgress>& worlds) { return menu_test::Session(worlds); }

class BotNavigationTest : public IngameFlowFixture, public ::testing::WithParamInterface<NavigationCase> {
protected:
    void BootBot(const NavigationCase& c) {
        testing_support::GameHarness::Config config;
        config.session = c.session;
        config.autoplay = true;
        config.levels = c.levels;
        config.maxLevels = c.maxLevels;
        game = std::make_unique<testing_support::GameHarness>(config);
    }
    game::AutoplayBot& Bot() { return *game->runner().bot(); }

    /// Runs until the bot has finished, ending each attempt as `outcomes` says once it is in play.
    /// Returns how many outcomes were used.
    size_t PlayOut(const std::vector<bool>& outcomes, double maxSeconds) {
        size_t used = 0;
        game->Until(
            [&] {
                if (Bot().finished()) return true;
                const game::ScreenManager* screens = game::App::screenManager.Get();
                const bool inPlay = screens && game::App::levelManager.Get() && screens->IsShown<game::IngameScreen>() &&
                                    !Level().attemptEnded();
                if (inPlay && used < outcomes.size()) EndWithScore(outcomes[used++] ? Level().maxScore : 0.0f);
                return Bot().finished();
            },
            maxSeconds);
        return used;
    }

    std::vector<std::string> LevelStartOrigins() const {
        std::vector<std::string> origins;
        std::ifstream in(game->dataDirectory() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_object() && event.value("event", "") == "level_start")
                origins.push_back(event["properties"].value("coming_from", ""));
        }
        return origins;
    }
};

TEST_P(BotNavigationTest, EveryMoveBetweenLevelsIsAPressOnAButton) {
    const NavigationCase& c = GetParam();
    BootBot(c);
    const size_t used = PlayOut(c.outcomes, 120.0);
    ASSERT_TRUE(Bot().finished());
    EXPECT_EQ(used, c.outcomes.size());
    EXPECT_EQ(Bot().navigator().moves(), c.moves);
    EXPECT_EQ(LevelStartOrigins(), c.origins);
    std::vector<std::pair<int, int>> attempts;
    for (const game::AttemptRecord& attempt : Bot().attempts()) attempts.emplace_back(attempt.world, attempt.level);
    EXPECT_EQ(attempts, c.attempts);
}

using menu_test::WorldProgress;

INSTANTIATE_TEST_SUITE_P(
    Campaigns, BotNavigationTest,
    ::testing::Values(
        // Consent, the first level, next level; a level failed three times is replayed twice and
        // skipped by a video (the next level is locked), then the level after it is played.
        NavigationCase{"first_start_fail_replay_and_video_skip",
                       "",
                       "",
                       3,
                       {true, false, false, false, true},
                       {"AgreeButton", "LevelButton", "NextLevelButton", "NoThanksButton", "NoThanksButton", "SkipLevelButton"},
                       {"fromMenuButton", "nextLevel", "restartFromFailScreen", "restartFromFailScreen", "fromSkipButtonAd"},
                       {{0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 2}}},
        // The skip is free when the next level is open already.
        NavigationCase{"free_skip",
                       Progress({{3, {}}}),
                       "",
                       2,
                       {false, false, false, true},
                       {"LevelButton", "NoThanksButton", "NoThanksButton", "SkipLevelButtonNoAds"},
                       {"fromMenuButton", "restartFromFailScreen", "restartFromFailScreen", "fromSkipButtonNoAd"},
                       {{0, 0}, {0, 0}, {0, 0}, {0, 1}}},
        // A world's last level: the start screen turns to the next world, whose first button starts it.
        NavigationCase{"world_end_to_the_next_world",
                       Progress({{12, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}}}),
                       "",
                       2,
                       {true, true},
                       {"LevelButton", "NextLevelButton", "LevelButton"},
                       {"fromMenuButton", "fromMenuButton"},
                       {{0, 11}, {1, 0}}},
        // A list: back to the menu after each level, the world page turned by a swipe when needed.
        NavigationCase{"listed_levels_through_the_menu",
                       Progress({{12, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}}, {1, {}}}),
                       "2-1,1-2",
                       -1,
                       {true, true},
                       {"LevelButton", "HomeButton", "swipe", "LevelButton"},
                       {"fromMenuButton", "fromMenuButton"},
                       {{1, 0}, {0, 1}}}),
    [](const auto& info) { return std::string(info.param.what); });

class BotNavigationWaitTest : public IngameFlowFixture {};

TEST_F(BotNavigationWaitTest, APopupsButtonIsPressedOnlyOnceItHasGrownInAndItsPressLands) {
    BootToStartScreen(1);
    StartLevel(0, 0);
    EndWithScore(0.0f);
    ASSERT_TRUE(Popups().IsShown<game::FailPopup>());
    const engine::GameObject& popup = *Popup<game::FailPopup>().gameObject();
    game::InterfaceNavigator navigator;
    std::vector<float> scales;  // of the skip button, one per frame until the press
    bool pressed = false;
    for (int frame = 0; frame < 600 && !pressed; ++frame) {
        navigator.BeginFrame();
        engine::Button* skip = game::InterfaceNavigator::FindButton(popup, "SkipLevelButton");
        ASSERT_NE(skip, nullptr);
        scales.push_back(skip->transform().localScale.x);
        pressed = navigator.PressWhenReady(*skip, "skip");
        game->Frames(1);
    }
    ASSERT_TRUE(pressed);
    // It grew from nothing, and kept its size for the last frames before the press.
    EXPECT_EQ(scales.front(), 0.0f);
    ASSERT_GT(scales.size(), size_t(game::InterfaceNavigator::kStillFrames));
    for (size_t i = scales.size() - game::InterfaceNavigator::kStillFrames; i < scales.size(); ++i)
        EXPECT_FLOAT_EQ(scales[i], scales.back());
    EXPECT_GT(scales.back(), 0.5f);
    // The press goes down and comes up; the video ends at once headless and the next level starts.
    EXPECT_TRUE(game->Until(
        [&] {
            navigator.BeginFrame();
            return !Popups().IsShown<game::FailPopup>();
        },
        1.0));
    EXPECT_EQ(Level().currentLevel, 1);
    EXPECT_EQ(navigator.presses(), 1);
}

class BotRetryTest : public IngameFlowFixture {};

TEST_F(BotRetryTest, AnAttemptThatNeverEndsIsReplayedThroughThePausePopup) {
    testing_support::GameHarness::Config config;
    config.session = AgreedSession(1);
    config.autoplay = true;
    config.levels = "1-1";
    game = std::make_unique<testing_support::GameHarness>(config);
    game::AutoplayBot& bot = *game->runner().bot();
    ASSERT_TRUE(game->Until([] { return game::App::levelManager.Get() && Level().actualCargo; }, 30.0));
    // The level ignores every press (as while paused) until the bot goes for the pause button: the
    // attempt cannot end, and the bot replays it once its time is up.
    const bool pressedPause = game->Until(
        [&] {
            const bool going = bot.navigator().moves().size() >= 2;
            Level().pause = !going;
            return going;
        },
        game::AutoplayBot::kAttemptLimitSeconds + 60.0);
    ASSERT_TRUE(pressedPause);
    EXPECT_TRUE(game->Until([] { return Popups().IsShown<game::PausePopup>(); }, 2.0));
    ASSERT_TRUE(game->Until([&] { return bot.finished(); }, 600.0));
    const std::vector<std::string>& moves = bot.navigator().moves();
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0], "LevelButton");
    EXPECT_EQ(moves[1], "PauseButton");
    EXPECT_EQ(moves[2], "RestartButton");
    // The replay is the pause popup's restart, and it was played to its end.
    std::ifstream in(game->dataDirectory() / "analytics.jsonl");
    std::vector<std::string> origins;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "level_start") origins.push_back(event["properties"].value("coming_from", ""));
    }
    EXPECT_EQ(origins, (std::vector<std::string>{"fromMenuButton", "restartFromPause"}));
    ASSERT_EQ(bot.attempts().size(), 1u);
}

}  // namespace
}  // namespace game_test
