#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/Advertising.h"

namespace game {

/// The game's wrapper around the advertising SDK, registered as App::adManager when it starts.
/// Shows a rewarded video on request and raises OnAdShown when one has been watched to the end;
/// shows an interstitial on every fifth request, counted across runs in the setting "AdIndex"; and
/// shows a banner at the bottom centre once it is ready.
///
/// It is the SDK's listener from ShowRewardedVideo until a failed, skipped or finished report of
/// the rewarded video ends that.
class AdManager : public engine::Component, public platform::AdsListener {
public:
    /// The settings key that keeps `adIndex` between runs.
    static constexpr const char* kAdIndexKey = "AdIndex";
    /// A stored counter above this reads back as kAdIndexAfterReset.
    static constexpr int kHighestKeptAdIndex = 3;
    static constexpr int kAdIndexAfterReset = 2;
    /// Requests with the counter at or above this try the interstitial.
    static constexpr int kInterstitialAdIndex = 5;
    /// Game time between two looks at the banner's readiness.
    static constexpr float kBannerRetrySeconds = 0.5f;

    /// The SDK (scene: the run's platform); with none, every request does nothing.
    platform::Advertising* advertising = nullptr;
    /// The advertising service's identifier of this game (scene: from the app settings).
    std::string gameId;
    bool testMode = true;
    /// Interstitial counter.
    int adIndex = 0;
    /// Raised when a rewarded video has been watched to the end, once per finish report.
    engine::Event OnAdShown;

    void Start() override;
    void OnDestroy() override;

    /// Does nothing while a rewarded video is pending.
    void ShowRewardedVideo();
    bool isVideoAdReady() const;
    /// One interstitial request.
    void PlayVideoAd();
    /// Starts the routine that shows the banner once it is ready.
    void ShowBanner();
    void LoadAdIndex();
    void SaveAdIndex();

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, platform::ShowResult result) override;

    /// Between ShowRewardedVideo and the end of that video.
    bool isListening() const { return _listening; }

private:
    engine::Coroutine ShowBannerWhenReady();
    void StopListening();

    bool _listening = false;
};

}  // namespace game
