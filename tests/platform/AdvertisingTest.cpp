#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/AdvertisingSettings.h"
#include "platform/LocalAdvertising.h"

namespace {

using namespace platform;

/// Records every report as one text, in order.
class RecordingListener : public AdsListener {
public:
    void OnAdsReady(const std::string& placementId) override { reports.push_back("ready " + placementId); }
    void OnAdsDidError(const std::string&) override { reports.push_back("error"); }
    void OnAdsDidStart(const std::string& placementId) override { reports.push_back("start " + placementId); }
    void OnAdsDidFinish(const std::string& placementId, ShowResult result) override {
        reports.push_back("finish " + placementId + " " + std::string(ShowResultName(result)));
    }
    std::vector<std::string> reports;
};

class AdvertisingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    std::unique_ptr<LocalAdvertising> Make(bool headless, ShowResult result = ShowResult::Finished) {
        PlatformConfig config;
        config.headless = headless;
        config.adsResult = result;
        auto ads = std::make_unique<LocalAdvertising>(config, queue);
        ads->AddListener(listener);
        return ads;
    }
    /// Runs the queue at 60 frames per second.
    void Seconds(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) queue.Pump(1.0 / 60.0);
    }
    void LoadAll(LocalAdvertising& ads) {
        ads.Initialize("4391837", true);
        Seconds(LocalAdvertising::kLoadSeconds);
        listener.reports.clear();
    }

    CompletionQueue queue;
    RecordingListener listener;
};

TEST_F(AdvertisingTest, PlacementsAreReadyAfterAShortLoad) {
    auto ads = Make(true);
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    ads->Initialize("4391837", true);
    EXPECT_TRUE(ads->testMode());
    Seconds(0.25);
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    Seconds(0.25);
    for (const char* placement : {"rewardedVideo", "video", "banner"}) EXPECT_TRUE(ads->IsReady(placement)) << placement;
    EXPECT_FALSE(ads->IsReady("other"));
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"ready rewardedVideo", "ready video", "ready banner"}));
}

TEST_F(AdvertisingTest, AnInvalidGameIdLoadsNothingAndReportsAnError) {
    auto ads = Make(true);
    ads->Initialize("../12", false);
    Seconds(1.0);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error"}));
}

TEST_F(AdvertisingTest, HeadlessTheResultComesFromTheConfig) {
    struct Case {
        ShowResult result;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {ShowResult::Finished, {"start rewardedVideo", "finish rewardedVideo finished"}},
        {ShowResult::Skipped, {"start rewardedVideo", "finish rewardedVideo skipped"}},
        {ShowResult::Failed, {"finish rewardedVideo failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ShowResultName(c.result)));
        auto ads = Make(true, c.result);
        LoadAll(*ads);
        ads->Show("rewardedVideo");
        EXPECT_TRUE(listener.reports.empty()) << "nothing is reported inside the call";
        EXPECT_FALSE(ads->IsReady("rewardedVideo"));
        queue.Pump();
        queue.Pump();
        EXPECT_EQ(listener.reports, c.reports);
        EXPECT_FALSE(ads->OverlayState().showing);
        Seconds(LocalAdvertising::kLoadSeconds);
        EXPECT_TRUE(ads->IsReady("rewardedVideo")) << "the placement loads again after a show";
        listener.reports.clear();
    }
}

TEST_F(AdvertisingTest, ShowingWhatIsNotReadyFails) {
    auto ads = Make(true);
    ads->Show("rewardedVideo");
    queue.Pump();
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error", "finish rewardedVideo failed"}));
    LoadAll(*ads);
    ads->Show("banner");
    ads->Show("unknown");
    queue.Pump();
    EXPECT_EQ(listener.reports,
              (std::vector<std::string>{"error", "finish banner failed", "error", "finish unknown failed"}));
}

TEST_F(AdvertisingTest, WindowedTheCountdownFinishesTheVideo) {
    auto ads = Make(false);
    LoadAll(*ads);
    ads->Show("video");
    AdOverlayState state = ads->OverlayState();
    EXPECT_TRUE(state.showing);
    EXPECT_EQ(state.placementId, "video");
    EXPECT_FLOAT_EQ(state.secondsLeft, 5.0f);
    Seconds(2.0);
    EXPECT_NEAR(ads->OverlayState().secondsLeft, 3.0f, 1e-4);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"start video"}));
    Seconds(3.0);
    EXPECT_FALSE(ads->OverlayState().showing);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"start video", "finish video finished"}));
}

TEST_F(AdvertisingTest, WindowedSkipClosesTheOverlayAndReportsSkippedOnce) {
    auto ads = Make(false);
    LoadAll(*ads);
    ads->Show("rewardedVideo");
    Seconds(1.0);
    ads->Skip();
    EXPECT_FALSE(ads->OverlayState().showing) << "the overlay goes at once";
    ads->Skip();
    Seconds(6.0);
    EXPECT_EQ(listener.reports,
              (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo skipped", "ready rewardedVideo"}));
}

TEST_F(AdvertisingTest, AListenerIsCalledOnlyWhileRegistered) {
    /// Unregisters itself and the listener after it when a video finishes, as the ad manager does.
    class Unregistering : public RecordingListener {
    public:
        Unregistering(Advertising& ads, AdsListener& next) : _ads(ads), _next(next) {}
        void OnAdsDidFinish(const std::string& placementId, ShowResult result) override {
            RecordingListener::OnAdsDidFinish(placementId, result);
            _ads.RemoveListener(*this);
            _ads.RemoveListener(_next);
        }

    private:
        Advertising& _ads;
        AdsListener& _next;
    };
    auto ads = Make(true);
    ads->RemoveListener(listener);
    Unregistering first(*ads, listener);
    ads->AddListener(first);
    ads->AddListener(first);
    ads->AddListener(listener);
    LoadAll(*ads);
    first.reports.clear();
    ads->Show("rewardedVideo");
    queue.Pump();
    queue.Pump();
    Seconds(1.0);
    EXPECT_EQ(first.reports, (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo finished"}))
        << "added twice, called once; nothing after it unregistered";
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"start rewardedVideo"}));
}

TEST_F(AdvertisingTest, TheBannerShowsWhenReadyAtItsPositionAndHides) {
    auto ads = Make(false);
    ads->ShowBanner("banner");
    EXPECT_FALSE(ads->OverlayState().bannerVisible);
    queue.Pump();
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error"}));
    LoadAll(*ads);
    ads->SetBannerPosition(BannerPosition::BottomCenter);
    ads->ShowBanner("banner");
    EXPECT_TRUE(ads->OverlayState().bannerVisible);
    EXPECT_EQ(ads->OverlayState().bannerPosition, BannerPosition::BottomCenter);
    ads->HideBanner();
    EXPECT_FALSE(ads->OverlayState().bannerVisible);
}

TEST(AdvertisingSettings, ReadTheShippedFileAndFallBackOnBadOnes) {
    engine::Log::SetEcho(false);
    const auto shipped = AdvertisingSettings::Load(QS_SOURCE_DIR "/resources");
    EXPECT_FALSE(shipped.gameId.empty());
    EXPECT_TRUE(shipped.testMode);
    const auto bad = AdvertisingSettings::Parse(R"({"adsGameId": 5, "adsTestMode": "no"})");
    EXPECT_EQ(bad.gameId, "");
    EXPECT_TRUE(bad.testMode);
    EXPECT_TRUE(AdvertisingSettings::Parse("[").gameId.empty());
    EXPECT_FALSE(AdvertisingSettings::Parse(R"({"adsGameId": "1", "adsTestMode": false})").testMode);
    engine::Log::SetEcho(true);
}

TEST(ShowResultNames, ParseTheCommandLineWords) {
    EXPECT_EQ(ParseShowResult("finished"), ShowResult::Finished);
    EXPECT_EQ(ParseShowResult("skipped"), ShowResult::Skipped);
    EXPECT_EQ(ParseShowResult("failed"), ShowResult::Failed);
    EXPECT_EQ(ParseShowResult("Finished"), std::nullopt);
    EXPECT_EQ(ParseShowResult(""), std::nullopt);
}

}  // namespace
