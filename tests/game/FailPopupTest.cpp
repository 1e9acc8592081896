// The fail popup: the three reasons, the skip buttons by the next level's lock, skipping with and
// without a video, one listener however often it shows, the unlock saved at once, and its buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/GameServicesGlue.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"
#include "game/services/AdManager.h"
#include "game/ui/FailPopup.h"
#include "game/ui/IngameScreen.h"
#include "platform/PlatformServices.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

using game::FailPopup;

class FailPopupTest : public IngameFlowFixture {
protected:
    FailPopup& Fail() { return Popup<FailPopup>(); }
    /// Fails level (world, level) with no star and waits until the skip buttons have grown in.
    void FailLevel(int world, int level) {
        // The level must be running before it can end, and a score of zero earns no star. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        StartLevel(world, level);
        EndWithScore(0.0f);
        ASSERT_TRUE(Popups().IsShown<FailPopup>());
        game->Seconds(3.5);
    }
    /// The properties of every tracked event named `name`, oldest first.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        std::ifstream in(game->dataDirectory() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // The last argument turns parse exceptions off: a line that is not valid JSON gives a
            // discarded value, which is no object and is skipped.
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_object() && event.value("event", "") == name) found.push_back(event["properties"]);
        }
        return found;
    }
    // The session file's raw text as it stands on disk at this moment, while the game still runs.
    // A file that is not there gives "".
    std::string StoredSession() const {
        std::ifstream in(game->dataDirectory() / "playerSession.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Level indices count from zero, so a world of twelve levels gives 11. Call it only after a
    // boot, as it reads the definitions held by App.
    static int LastLevel(int world) {
        return static_cast<int>(game::App::definitions->worldDefinitions.worldDefinitions.at(world).levels.size()) - 1;
    }
};

TEST_F(FailPopupTest, TheReasonTextAndPictureFollowTheFailReason) {
    BootToStartScreen(1);
    struct Case {
        int reason;
        const char* text;
    };
    for (const Case& c : {Case{0, "NOT ENOUGH POINTS FOR A STAR"}, Case{1, "THE SHIP SANK!"}, Case{2, "ALL HEARTS LOST"}}) {
        SCOPED_TRACE(c.reason);
        StartLevel(0, 0);
        // Each reason is reached through play instead of being set by hand: a finished level
        // without points, a sunk ship, or hearts lost one after another.
        if (c.reason == 0) EndWithScore(0.0f);
        if (c.reason == 1) Level().SinkShip();
        if (c.reason == 2) {
            while (Level().hearts > 0) Level().CargoLost();
            // After the last heart the popup gets this much game time to appear; for the other two
            // reasons it is looked for straight away.
            game->Seconds(1.1);
        }
        ASSERT_TRUE(Popups().IsShown<FailPopup>());
        EXPECT_EQ(Level().failReason, c.reason);
        EXPECT_EQ(Fail().failReasonText->text, c.text);
        // The reason number is also the index of the picture, so the order of failReasonSprites
        // must match the numbers used here.
        EXPECT_EQ(Fail().failReasonImage->sprite, Fail().failReasonSprites[c.reason]);
        EXPECT_EQ(Fail().levelText->text, "Level: 1-1");
        EXPECT_FALSE(Screens().IsShown<game::IngameScreen>());
        // The popup has to be gone before the next round, or its IsShown check would pass on the
        // old one.
        Fail().Hide();
    }
}

TEST_F(FailPopupTest, TheSkipButtonsFollowWhetherTheNextLevelIsUnlocked) {
    BootToStartScreen(0);
    struct Case {
        int world, level;
        bool unlockNextFirst;
        int nextWorld, nextLevel;
    };
    const int last = LastLevel(0);
    // The first two cases have the same next level, once locked and once open. The third fails the
    // last level of world 0, so the next is level 0 of world 1. The order matters: the unlock made
    // in the second case stays for the rest of the test.
    for (const Case& c : {Case{0, 0, false, 0, 1}, Case{0, 0, true, 0, 1}, Case{0, last, false, 1, 0}}) {
        if (c.unlockNextFirst) game::App::models->playerModel.progress->at(0).at(1).unlocked = true;
        FailLevel(c.world, c.level);
        EXPECT_EQ(Fail().newWorld(), c.nextWorld);
        EXPECT_EQ(Fail().newLevel(), c.nextLevel);
        const bool open = game::App::models->playerModel.levelUnlocked(c.nextWorld, c.nextLevel);
        EXPECT_EQ(open, c.unlockNextFirst);
        // Exactly one of the two buttons is active: the one with a video while the next level is
        // locked, the free one once it is open.
        EXPECT_EQ(Fail().skipLevelButton->gameObject()->activeSelf(), !open);
        EXPECT_EQ(Fail().skipLevelButtonNoAds->gameObject()->activeSelf(), open);
        Fail().Hide();
    }
}

TEST_F(FailPopupTest, SkippingWithAWatchedVideoUnlocksSavesAndStartsTheNextLevel) {
    BootToStartScreen(0);
    FailLevel(0, 0);
    ASSERT_FALSE(game::App::models->playerModel.levelUnlocked(0, 1));
    // The video is not ready at once, so the press waits up to two seconds for it.
    ASSERT_TRUE(game->Until([] { return game::App::adManager->isVideoAdReady(); }, 2.0));
    ASSERT_TRUE(PressControl(Fail(), "SkipLevelButton"));
    ASSERT_TRUE(game->Until([&] { return !Popups().IsShown<FailPopup>(); }, 2.0)) << "the video ended";
    EXPECT_TRUE(game::App::models->playerModel.levelUnlocked(0, 1));
    EXPECT_EQ(Level().currentLevel, 1);
    EXPECT_TRUE(Screens().IsShown<game::IngameScreen>());
    // Saved at once, not at the quit.
    EXPECT_NE(StoredSession().find("{\"worldId\":0,\"levelId\":1,\"stars\":0,\"unlocked\":true"), std::string::npos)
        << StoredSession();
    const std::vector<nlohmann::json> watched = Events("ad_watched");
    // Exactly one event: a reward handled twice would report the video twice.
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["unlocked_world"], 0);
    EXPECT_EQ(watched[0]["unlocked_level"], 1);
    EXPECT_EQ(watched[0]["type"], "skipLevel");
    EXPECT_EQ(watched[0]["heart_mode"], game::App::heartVersion);
    EXPECT_TRUE(watched[0]["game_version"].is_string());
    ASSERT_FALSE(Events("level_start").empty());
    EXPECT_EQ(Events("level_start").back()["coming_from"], "fromSkipButtonAd") << "the next level starts from the skip";
}

TEST_F(FailPopupTest, AVideoThatIsNotWatchedToTheEndUnlocksNothing) {
    BootToStartScreen(0);
    FailLevel(0, 0);
    ASSERT_TRUE(game->Until([] { return game::App::adManager->isVideoAdReady(); }, 2.0));
    engine::GameObject* skip = FindUnder(*Fail().gameObject(), "SkipLevelButton");
    ASSERT_NE(skip, nullptr);
    // Presses the button by its position and advances a single frame, so that the test can step in
    // while the video is still playing.
    game->Press(skip->GetComponent<engine::RectTransform>()->WorldBounds().center());
    game->Frames(1);  // the click: the video starts; headless it would end at a later frame's start
    // Makes sure a video is being waited for; otherwise the Skip below would have nothing to end
    // and the test would prove nothing.
    ASSERT_TRUE(game::App::adManager->isListening());
    game::GameServicesGlue::services()->advertising->Skip();
    // Leaves time for a late reward to arrive before the checks that nothing was earned.
    game->Seconds(1.0);
    EXPECT_TRUE(Popups().IsShown<FailPopup>());
    EXPECT_FALSE(game::App::models->playerModel.levelUnlocked(0, 1));
    EXPECT_TRUE(Events("ad_watched").empty()) << "a skipped video earns nothing and is not reported as watched";
}

TEST_F(FailPopupTest, SkippingAnUnlockedNextLevelIsFree) {
    BootToStartScreen(0);
    // Unlocked before the level fails, so the popup comes up with the next level already open. No
    // video is waited for after the press.
    game::App::models->playerModel.progress->at(0).at(1).unlocked = true;
    FailLevel(0, 0);
    ASSERT_TRUE(PressControl(Fail(), "SkipLevelButtonNoAds"));
    EXPECT_FALSE(Popups().IsShown<FailPopup>());
    EXPECT_EQ(Level().currentLevel, 1);
    EXPECT_TRUE(Screens().IsShown<game::IngameScreen>());
}

TEST_F(FailPopupTest, ShowingTwiceKeepsOneAdListenerSoOneVideoSkipsOneLevel) {
    BootToStartScreen(0);
    FailLevel(0, 0);
    // Taken after the first showing, so the number already includes the popup's own listener.
    const int listeners = game::App::adManager->OnAdShown.listenerCount();
    Popups().Show<FailPopup>();
    Popups().Show<FailPopup>();
    EXPECT_EQ(game::App::adManager->OnAdShown.listenerCount(), listeners);
    // Raises the event directly, as a finished video would. A second listener would skip again and
    // unlock level 2 as well.
    game::App::adManager->OnAdShown.Invoke();
    EXPECT_EQ(Level().currentLevel, 1);
    EXPECT_FALSE(game::App::models->playerModel.levelUnlocked(0, 2)) << "one video, one level";
    EXPECT_EQ(game::App::adManager->OnAdShown.listenerCount(), listeners - 1) << "Hide removed the listener";
}

TEST_F(FailPopupTest, TheOtherButtonsReplayOrReturnToTheMainMenu) {
    struct Case {
        const char* button;
        bool replays;
    };
    for (const Case& c : {Case{"RestartButton", true}, Case{"NoThanksButton", true}, Case{"HomeButton", false}}) {
        SCOPED_TRACE(c.button);
        // Each button gets a newly started game, and the reset at the end of the round closes it
        // before the next boot.
        BootToStartScreen(0);
        // Fails level 1 and not level 0, so that a replay differs from starting again at the first
        // level.
        FailLevel(0, 1);
        ASSERT_TRUE(PressControl(Fail(), c.button));
        EXPECT_FALSE(Popups().IsShown<FailPopup>());
        EXPECT_EQ(Screens().IsShown<game::IngameScreen>(), c.replays);
        EXPECT_EQ(Screens().IsShown<game::StartScreen>(), !c.replays);
        if (c.replays) {
            EXPECT_EQ(Level().currentLevel, 1);
        }
        game.reset();
    }
}

TEST_F(FailPopupTest, TheNoThanksTextFadesInAfterThreeSecondsOnEveryShowing) {
    BootToStartScreen(0);
    // The second round shows that the fade starts from the beginning again and does not keep the
    // state of the first showing.
    for (int showing = 0; showing < 2; ++showing) {
        StartLevel(0, 0);
        EndWithScore(0.0f);
        auto* caption = Fail().noThanksButton->gameObject()->GetComponentInChildren<engine::Text>();
        ASSERT_NE(caption, nullptr);
        // Just short of the three seconds the text is still invisible. Another 1.3 seconds make
        // 4.1 in all, by which time the fade has finished.
        game->Seconds(2.8);
        EXPECT_FLOAT_EQ(caption->alpha(), 0.0f) << showing;
        game->Seconds(1.3);
        EXPECT_FLOAT_EQ(caption->alpha(), 1.0f) << showing;
        Fail().Hide();
        EXPECT_FLOAT_EQ(caption->alpha(), 0.0f) << "rewound";
    }
}

TEST_F(FailPopupTest, TheBackKeyDoesNothingWhileTheFailPopupIsShown) {
    BootToStartScreen(0);
    FailLevel(0, 0);
    // The key must neither close the popup, nor lead to the start screen, nor ask the game to
    // quit.
    BackKey();
    EXPECT_TRUE(Popups().IsShown<FailPopup>());
    EXPECT_FALSE(Screens().IsShown<game::StartScreen>());
    EXPECT_FALSE(game->runner().engine().quitRequested());
}

}  // namespace
}  // namespace game_test
