#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "game/app/App.h"
#include "game/commands/ShowBannerAdCommand.h"
#include "game/commands/ShowVideoAdCommand.h"
#include "game/services/AdManager.h"
#include "platform/CompletionQueue.h"
#include "platform/LocalAdvertising.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using game::AdManager;
using platform::ShowResult;

/// Records the reports of the SDK that concern the tests, as texts.
class ShowRecorder : public platform::AdsListener {
public:
    void OnAdsReady(const std::string&) override {}
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string& placementId) override { starts.push_back(placementId); }
    void OnAdsDidFinish(const std::string&, ShowResult) override {}
    std::vector<std::string> starts;
};

/// A headless engine at 60 frames per second with the advertising stand-in on its completion
/// queue, a fresh settings store and an AdManager that has not started yet.
class AdManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Log::SetEcho(false);
        engine::Log::SetObserver([this](const engine::Log::Line& line) { logLines.push_back(line.text); });
        engine::Settings::Open(directory.path());
        game::App::ResetRegistry();
        queue = engine->AddSystem(std::make_unique<platform::CompletionQueue>());
    }
    void TearDown() override {
        // The engine first: a manager still registered leaves the SDK when destroyed.
        EngineFixture::TearDown();
        ads.reset();
        game::App::ResetRegistry();
        engine::Settings::Close();
        engine::Log::SetObserver(nullptr);
        engine::Log::SetEcho(true);
    }

    /// The SDK with every headless show ending as `result`, and a manager on it.
    AdManager* MakeManager(ShowResult result = ShowResult::Finished) {
        platform::PlatformConfig config;
        config.headless = true;
        config.adsResult = result;
        ads = std::make_unique<platform::LocalAdvertising>(config, *queue);
        ads->AddListener(recorder);
        manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        manager->advertising = ads.get();
        manager->gameId = "4391837";
        return manager;
    }
    /// Starts the manager and lets every placement load.
    void StartAndLoad() {
        Frames(1);
        Seconds(platform::LocalAdvertising::kLoadSeconds + 0.1);
    }
    int CountLog(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logLines) count += line == text ? 1 : 0;
        return count;
    }
    std::optional<int> StoredAdIndex() const {
        if (!engine::Settings::HasKey(AdManager::kAdIndexKey)) return std::nullopt;
        return engine::Settings::GetInt(AdManager::kAdIndexKey);
    }

    testing_support::TempDirectory directory;
    platform::CompletionQueue* queue = nullptr;
    std::unique_ptr<platform::LocalAdvertising> ads;
    ShowRecorder recorder;
    AdManager* manager = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(AdManagerTest, StartRegistersInitialisesTheSdkAndReadsTheCounter) {
    engine::Settings::SetInt("AdIndex", 3);
    MakeManager();
    manager->testMode = false;
    EXPECT_FALSE(game::App::adManager);
    Frames(1);
    EXPECT_EQ(game::App::adManager.Get(), manager);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_FALSE(ads->testMode());
    EXPECT_EQ(manager->adIndex, 3);
}

TEST_F(AdManagerTest, TheStoredCounterIsReadBackAsTheRuleSays) {
    struct Case {
        std::optional<int> stored;
        int read;
    };
    const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 2}, {5, 2}, {6, 2}, {100, 2}};
    MakeManager();
    for (const Case& c : cases) {
        engine::Settings::DeleteAll();
        if (c.stored) engine::Settings::SetInt("AdIndex", *c.stored);
        manager->adIndex = -7;
        manager->LoadAdIndex();
        EXPECT_EQ(manager->adIndex, c.read) << "stored " << c.stored.value_or(-1);
    }
}

TEST_F(AdManagerTest, AnInterstitialRequestShowsOnlyFromFiveAndOnlyWhenReady) {
    struct Case {
        int counter;
        bool loaded;
        bool shown;
        int stored;
    };
    const Case cases[] = {
        {5, true, true, 1}, {5, false, false, 6}, {7, true, true, 1}, {4, true, false, 5}, {0, true, false, 1},
    };
    for (const Case& c : cases) {
        MakeManager();
        if (c.loaded) StartAndLoad();
        recorder.starts.clear();
        logLines.clear();
        manager->adIndex = c.counter;
        manager->PlayVideoAd();
        Frames(3);
        EXPECT_EQ(recorder.starts == std::vector<std::string>{"video"}, c.shown) << "counter " << c.counter;
        EXPECT_EQ(StoredAdIndex(), c.stored) << "counter " << c.counter;
        // Below five the counter itself is the log line.
        EXPECT_EQ(CountLog(std::to_string(c.counter)), c.counter < 5 ? 1 : 0) << "counter " << c.counter;
        ads->RemoveListener(recorder);
    }
}

TEST_F(AdManagerTest, OneInterstitialPerFiveRequestsAcrossRuns) {
    MakeManager();
    StartAndLoad();
    std::vector<int> shownAt;
    for (int request = 1; request <= 16; ++request) {
        recorder.starts.clear();
        if (request == 9) {
            // A new run: the counter (3 after the 8th request) comes back from the settings.
            manager->adIndex = 0;
            manager->LoadAdIndex();
            ASSERT_EQ(manager->adIndex, 3);
        }
        game::ShowVideoAdCommand command;
        command.Call();
        // The interstitial ends and loads again.
        Seconds(platform::LocalAdvertising::kLoadSeconds + 0.2);
        if (!recorder.starts.empty()) shownAt.push_back(request);
    }
    // A fresh counter starts at 0, so the first interstitial is the sixth request.
    EXPECT_EQ(shownAt, (std::vector<int>{6, 11, 16}));
}

TEST_F(AdManagerTest, ARewardedVideoRaisesOnAdShownOnlyWhenWatchedToTheEnd) {
    struct Case {
        ShowResult result;
        int raised;
        const char* warning;
    };
    const Case cases[] = {
        {ShowResult::Finished, 1, nullptr}, {ShowResult::Skipped, 0, "skipped"}, {ShowResult::Failed, 0, "failed"}};
    for (const Case& c : cases) {
        MakeManager(c.result);
        StartAndLoad();
        logLines.clear();
        int raised = 0;
        manager->OnAdShown.Add([&raised] { ++raised; });
        ASSERT_TRUE(manager->isVideoAdReady());
        manager->ShowRewardedVideo();
        EXPECT_TRUE(manager->isListening());
        // Long enough for the placement to load again: a registered manager would show it again.
        Seconds(2.0);
        const char* name = platform::ShowResultName(c.result).data();
        EXPECT_EQ(raised, c.raised) << name;
        EXPECT_FALSE(manager->isListening()) << name;
        EXPECT_EQ(recorder.starts.size(), c.result == ShowResult::Failed ? 0u : 1u) << name;
        EXPECT_EQ(CountLog("skipped"), c.warning && std::string(c.warning) == "skipped" ? 1 : 0) << name;
        EXPECT_EQ(CountLog("failed"), c.warning && std::string(c.warning) == "failed" ? 1 : 0) << name;
        // The video resets the counter, unsaved.
        EXPECT_EQ(manager->adIndex, 2) << name;
        EXPECT_EQ(StoredAdIndex(), std::nullopt) << name;
        ads->RemoveListener(recorder);
        recorder.starts.clear();
    }
}

TEST_F(AdManagerTest, AskingTwiceForAVideoStillRaisesOnAdShownOncePerFinish) {
    MakeManager();
    StartAndLoad();
    int raised = 0;
    manager->OnAdShown.Add([&raised] { ++raised; });
    manager->ShowRewardedVideo();
    manager->ShowRewardedVideo();
    Seconds(2.0);
    EXPECT_EQ(raised, 1);
}

TEST_F(AdManagerTest, AnInterstitialEndingWhileAVideoIsPendingEarnsNothing) {
    MakeManager();
    StartAndLoad();
    int raised = 0;
    manager->OnAdShown.Add([&raised] { ++raised; });
    manager->ShowRewardedVideo();
    manager->OnAdsDidFinish("video", ShowResult::Finished);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(manager->isListening());
    Seconds(1.0);
    EXPECT_EQ(raised, 1);
}

TEST_F(AdManagerTest, ABannerThatIsNotReadyIsWaitedForThenShownOnceAtTheBottomCentre) {
    MakeManager();
    ads->SetBannerPosition(platform::BannerPosition::TopLeft);
    Frames(1);  // starts: the banner is ready 0.5 s of queue time later
    game::App::adManager->ShowBanner();
    Seconds(0.45);
    EXPECT_EQ(CountLog("waiting..."), 0);
    EXPECT_FALSE(ads->OverlayState().bannerVisible);
    Seconds(0.1);
    EXPECT_EQ(CountLog("waiting..."), 1);
    EXPECT_TRUE(ads->OverlayState().bannerVisible);
    EXPECT_EQ(ads->OverlayState().bannerPosition, platform::BannerPosition::BottomCenter);
    // Hidden again, it stays hidden: the routine has ended.
    ads->HideBanner();
    Seconds(2.0);
    EXPECT_EQ(CountLog("waiting..."), 1);
    EXPECT_FALSE(ads->OverlayState().bannerVisible);
}

TEST_F(AdManagerTest, WithoutTheSdkTheBannerIsWaitedForEveryHalfSecond) {
    MakeManager();
    manager->advertising = nullptr;
    Frames(1);
    game::ShowBannerAdCommand command;
    command.Call();
    // Waits end on frame boundaries, so each may end up to a frame late: four fit in 2.2 s, a fifth does not.
    Seconds(2.2);
    EXPECT_EQ(CountLog("waiting..."), 4);
}

TEST_F(AdManagerTest, TheCommandsDoNothingWhileNoManagerIsRegistered) {
    MakeManager();
    game::ShowVideoAdCommand video;
    video.Call();
    game::ShowBannerAdCommand banner;
    banner.Call();
    Seconds(1.0);
    EXPECT_EQ(StoredAdIndex(), std::nullopt);
    EXPECT_EQ(CountLog("waiting..."), 0);
}

}  // namespace
