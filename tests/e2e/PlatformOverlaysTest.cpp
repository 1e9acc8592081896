/*
 * Drives the local advertising and game services and checks what their overlays show and what they
 * report back. A test starts something through ads() or games(), steps frames so that the overlay
 * can appear, then presses a button, lets time pass or sends the back key. The outcome is read
 * from two sides: the overlay's own state, and the listener or callback that the game would hear.
 * StartVideo and the recorder carry the steps shared by the video tests.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/overlays/AdOverlay.h"
#include "game/services/overlays/BannerStrip.h"
#include "game/services/overlays/GameServicesViewPanel.h"
#include "game/services/overlays/SignInDialog.h"
#include "platform/Advertising.h"
#include "platform/GameServicesIds.h"
#include "tests/e2e/OverlayFixture.h"

using testing_support::OverlayFixture;

namespace {

/// Records what the advertising SDK reports.
struct AdsRecorder : platform::AdsListener {
    void OnAdsReady(const std::string&) override {}
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string& placement) override { started = placement; }
    void OnAdsDidFinish(const std::string&, platform::ShowResult result) override {
        ++finishes;
        last = result;
    }
    std::string started;
    int finishes = 0;
    // Failed is neither Finished nor Skipped, so a test that expects one of those can't pass
    // unless the callback really came.
    platform::ShowResult last = platform::ShowResult::Failed;
};

class PlatformOverlays : public OverlayFixture {
protected:
    // Brings a rewarded video to the screen: waits just past the load time, checks that the
    // placement is ready, and steps three frames so that the overlay has appeared when the test
    // goes on. The recorder is added before Initialize so that it is already listening when the
    // first report can come.
    void StartVideo() {
        ads().AddListener(recorder);
        ads().Initialize("1234567", true);
        Seconds(platform::LocalAdvertising::kLoadSeconds + 0.1);
        ASSERT_TRUE(ads().IsReady(platform::placements::kRewardedVideo));
        ads().Show(platform::placements::kRewardedVideo);
        Frames(3);
    }
    void TearDown() override {
        // The recorder is a member of the test, so it must leave the listener list before it is
        // destroyed. Tests that never called StartVideo also pass through here, with a recorder
        // that was never added.
        ads().RemoveListener(recorder);
        OverlayFixture::TearDown();
    }
    AdsRecorder recorder;
};

}  // namespace

TEST_F(PlatformOverlays, CanvasIsAboveEveryOtherAndHiddenAtRest) {
    EXPECT_EQ(overlays.canvas->sortOrder, game::PlatformOverlays::kSortOrder);
    EXPECT_FALSE(overlays.ad->isShown());
    EXPECT_FALSE(overlays.banner->isShown());
    EXPECT_FALSE(overlays.signIn->isShown());
    EXPECT_FALSE(overlays.servicesView->isShown());
}

TEST_F(PlatformOverlays, VideoShowsACountdownAndFinishesWhenItEnds) {
    StartVideo();
    ASSERT_TRUE(overlays.ad->isShown());
    EXPECT_EQ(recorder.started, platform::placements::kRewardedVideo);
    EXPECT_EQ(overlays.ad->countdownText(), "5");
    // Two seconds take the text from "5" to "3", so the countdown follows the time the fixture
    // steps.
    Seconds(2.0);
    EXPECT_EQ(overlays.ad->countdownText(), "3");
    // Runs what is left of the countdown plus a margin of 0.2 s: a countdown of 5 s would give 5 -
    // 2 + 0.2 = 3.2 s here.
    Seconds(platform::LocalAdvertising::kCountdownSeconds - 2.0 + 0.2);
    EXPECT_FALSE(overlays.ad->isShown());
    // A count, not a flag, so that a video reported as finished twice would fail.
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_EQ(recorder.last, platform::ShowResult::Finished);
}

TEST_F(PlatformOverlays, SkipButtonSkipsTheVideo) {
    StartVideo();
    Click(overlays.ad->skipButton());
    Frames(2);
    EXPECT_FALSE(overlays.ad->isShown());
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_EQ(recorder.last, platform::ShowResult::Skipped);
}

TEST_F(PlatformOverlays, VideoTakesEveryPressOffTheGame) {
    StartVideo();
    const engine::Vec2 middle{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f};
    engine->input().QueuePress(middle);
    Frames(1);
    // True means that some interface element lies under the pointer, which is how the overlay
    // keeps a press from reaching the game below.
    EXPECT_TRUE(engine::EventSystem::Current()->IsPointerOverGameObject(engine::PointerEventData::kMousePointerId));
    // The press is let go so that the pointer is not still held when the test ends.
    engine->input().QueueRelease(middle);
    Frames(1);
}

TEST_F(PlatformOverlays, BannerStripSitsAtTheBottomCentre) {
    ads().Initialize("1234567", true);
    Seconds(platform::LocalAdvertising::kLoadSeconds + 0.1);
    ads().ShowBanner(platform::placements::kBanner);
    Frames(3);
    ASSERT_TRUE(overlays.banner->isShown());
    // The bounds are compared with the screen's size directly, to within one unit: centred across,
    // resting on y = 0, and narrower than the window.
    const engine::Rect bounds =
        engine::GameObject::Find("Banner")->GetComponent<engine::RectTransform>()->WorldBounds();
    EXPECT_NEAR(bounds.center().x, engine::Screen::width() * 0.5f, 1.0f);
    EXPECT_NEAR(bounds.min.y, 0.0f, 1.0f);
    EXPECT_LT(bounds.width(), static_cast<float>(engine::Screen::width()));
    ads().HideBanner();
    Frames(1);
    EXPECT_FALSE(overlays.banner->isShown());
}

TEST_F(PlatformOverlays, SignInDialogAcceptSignsIn) {
    bool answered = false, success = false;
    games().SignInInteractively([&](bool ok) {
        answered = true;
        success = ok;
    });
    Frames(2);
    ASSERT_TRUE(overlays.signIn->isShown());
    // Showing the dialog must not answer the request; only the button press that follows may do
    // so.
    EXPECT_FALSE(answered);
    Click(overlays.signIn->acceptButton());
    Frames(2);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(success);
    EXPECT_TRUE(games().IsSignedIn());
    EXPECT_FALSE(overlays.signIn->isShown());
}

TEST_F(PlatformOverlays, SignInDialogCancelLeavesThePlayerSignedOut) {
    // `success` starts as the opposite of the expected answer, so a callback that never wrote it
    // would be noticed.
    bool answered = false, success = true;
    games().SignInInteractively([&](bool ok) {
        answered = true;
        success = ok;
    });
    Frames(2);
    Click(overlays.signIn->cancelButton());
    Frames(2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(success);
    EXPECT_FALSE(games().IsSignedIn());
    EXPECT_FALSE(overlays.signIn->isShown());
}

TEST_F(PlatformOverlays, AchievementsViewListsTheStoreAndCloses) {
    SignIn();
    // Seven steps are reported so that the row has progress to show: the id turns into "10 cargo
    // stacked" and the count into "7 steps".
    games().IncrementAchievement("achievement_10_cargo_stacked", 7, [](bool) {});
    games().ReportLeaderboardScore(42, "leaderboard_stars", [](bool) {});
    Frames(2);
    games().ShowAchievementsView();
    Frames(3);
    ASSERT_TRUE(overlays.servicesView->isShown());
    EXPECT_EQ(overlays.servicesView->title(), "Achievements");
    const auto rows = overlays.servicesView->Rows();
    ASSERT_EQ(rows.size(), games().ListAchievements().size());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].first, "10 cargo stacked");
    EXPECT_EQ(rows[0].second, "7 steps");
    Click(overlays.servicesView->closeButton());
    // No Frames call comes between: the view has to be closed by the time Click returns.
    EXPECT_EQ(games().OpenView(), platform::GameServicesView::None);
    EXPECT_FALSE(overlays.servicesView->isShown());
}

TEST_F(PlatformOverlays, LeaderboardViewShowsBestAndLastScores) {
    SignIn();
    games().ReportLeaderboardScore(42, "leaderboard_stars", [](bool) {});
    Frames(2);
    // The second score is lower than the first, which tells the two figures apart: best stays at
    // 42 while last becomes 17. With a higher second score both would be the same.
    games().ReportLeaderboardScore(17, "leaderboard_stars", [](bool) {});
    Frames(2);
    games().ShowLeaderboardView();
    Frames(3);
    ASSERT_TRUE(overlays.servicesView->isShown());
    EXPECT_EQ(overlays.servicesView->title(), "Leaderboard");
    const auto rows = overlays.servicesView->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "Stars");
    EXPECT_EQ(rows[0].second, "best 42   last 17");
}

TEST_F(PlatformOverlays, StoreIdsReadAsWords) {
    // A known prefix is dropped, underscores become spaces and the first letter is raised:
    // "achievement_first_win" gives "First win". An id without such a prefix comes back unchanged.
    EXPECT_EQ(game::GameServicesViewPanel::DisplayName("achievement_first_win"), "First win");
    EXPECT_EQ(game::GameServicesViewPanel::DisplayName("CgkIabc"), "CgkIabc");
    // The stores hold the account's ids; the configuration names them.
    const platform::GameServicesIds ids = platform::GameServicesIds::Parse(
        R"({"achievement_10_cargo_stacked": "CgkIqsQ5b2xkEAIQ", "leaderboard_max_stars_collected": "CgkIqsQ5b2xkEAJg"})");
    // With the configuration at hand, the account's id is first traced back to the name it is
    // configured under, and that name is then put into words. An id that the configuration lacks
    // is shown as it is.
    EXPECT_EQ(game::GameServicesViewPanel::DisplayName("CgkIqsQ5b2xkEAIQ", &ids), "10 cargo stacked");
    EXPECT_EQ(game::GameServicesViewPanel::DisplayName("CgkIqsQ5b2xkEAJg", &ids), "Max stars collected");
    EXPECT_EQ(game::GameServicesViewPanel::DisplayName("CgkIqsQ5b2xkEAJQ", &ids), "CgkIqsQ5b2xkEAJQ") << "not configured";
}

TEST_F(PlatformOverlays, TheBackKeyClosesTheTopmostOpenScreenAndTheGameDoesNotHearIt) {
    // The return value tells the caller whether an overlay used up the key; false leaves it to the
    // game.
    EXPECT_FALSE(game::PlatformOverlays::TakeBackKey(*services)) << "nothing open: the key is the game's";

    StartVideo();
    ASSERT_TRUE(overlays.ad->isShown());
    EXPECT_TRUE(game::PlatformOverlays::TakeBackKey(*services));
    Frames(2);
    EXPECT_FALSE(overlays.ad->isShown());
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_EQ(recorder.last, platform::ShowResult::Skipped) << "a video closed by the back key earns nothing";

    bool answered = false, success = true;
    games().SignInInteractively([&](bool ok) {
        answered = true;
        success = ok;
    });
    Frames(2);
    ASSERT_TRUE(overlays.signIn->isShown());
    EXPECT_TRUE(game::PlatformOverlays::TakeBackKey(*services));
    Frames(2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(success) << "the back key cancels the sign-in";
    EXPECT_FALSE(overlays.signIn->isShown());

    // The cancelled dialog left the player signed out, so the views need a sign-in first.
    SignIn();
    // A pointer to the member function takes both views through the same steps, so each must open,
    // use up the key and close.
    for (void (platform::LocalGameServices::*open)() :
         {&platform::LocalGameServices::ShowAchievementsView, &platform::LocalGameServices::ShowLeaderboardView}) {
        (games().*open)();
        Frames(2);
        ASSERT_TRUE(overlays.servicesView->isShown());
        EXPECT_TRUE(game::PlatformOverlays::TakeBackKey(*services));
        Frames(2);
        EXPECT_EQ(games().OpenView(), platform::GameServicesView::None);
        EXPECT_FALSE(overlays.servicesView->isShown());
    }
    // With the last view closed, the key belongs to the game again.
    EXPECT_FALSE(game::PlatformOverlays::TakeBackKey(*services));
}
