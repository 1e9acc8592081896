/*
 * Sits between the game and the advertising SDK for three kinds of advertisement. A rewarded video
 * makes this component an SDK listener until a result for it arrives, and the `_listening` flag
 * keeps a second request out meanwhile. Interstitials are paced by `adIndex`, which is loaded at
 * start and saved after each request; showing a rewarded video moves it too. The banner is polled
 * for in a coroutine.
 */
#include "game/services/AdManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Settings.h"
#include "game/app/App.h"

namespace game {

// The SDK pointer, `gameId` and `testMode` must be set before this runs, as they are read here
// once for Initialize.
void AdManager::Start() {
    App::adManager = engine::MakeRef(this);
    if (advertising)
        advertising->Initialize(gameId, testMode);
    else
        engine::Log::Warning("AdManager has no advertising SDK; no advertisement will show.");
    LoadAdIndex();
}

void AdManager::OnDestroy() {
    // The SDK keeps a plain pointer to its listeners.
    StopListening();
}

// Registers first and then calls OnAdsReady itself, so the show request goes out at once through
// the same path as the SDK's own ready report.
void AdManager::ShowRewardedVideo() {
    // A second request while one is pending would fail at the SDK and end the first unheard.
    if (!advertising || _listening) return;
    advertising->AddListener(*this);
    _listening = true;
    OnAdsReady(std::string(platform::placements::kRewardedVideo));
}

bool AdManager::isVideoAdReady() const {
    return advertising && advertising->IsReady(platform::placements::kRewardedVideo);
}

// Below 5 a request only counts. At 5 or more it tries to show: success sets 0 and the shared
// increment makes it 1, so the fifth request after that shows again. When no video is ready the
// counter goes on to 6, 7 and so on, and each further request tries again.
void AdManager::PlayVideoAd() {
    if (adIndex >= kInterstitialAdIndex) {
        if (advertising && advertising->IsReady(platform::placements::kVideo)) {
            advertising->Show(platform::placements::kVideo);
            adIndex = 0;
        }
    } else {
        engine::Log::Info(std::to_string(adIndex));
    }
    adIndex += 1;
    SaveAdIndex();
}

void AdManager::ShowBanner() { StartCoroutine(ShowBannerWhenReady()); }

// `advertising` is read anew on each pass, so the loop ends only with an SDK set and its banner
// ready.
engine::Coroutine AdManager::ShowBannerWhenReady() {
    while (!advertising || !advertising->IsReady(platform::placements::kBanner)) {
        co_await engine::WaitForSeconds{kBannerRetrySeconds};
        engine::Log::Info("waiting...");
    }
    advertising->SetBannerPosition(platform::BannerPosition::BottomCenter);
    advertising->ShowBanner(platform::placements::kBanner);
}

// A missing setting gives 0 and a stored 3 stays 3, but 4 or more becomes 2, so a new run has at
// least two counting requests before an interstitial.
void AdManager::LoadAdIndex() {
    const int stored = engine::Settings::GetInt(kAdIndexKey, 0);
    adIndex = stored <= kHighestKeptAdIndex ? stored : kAdIndexAfterReset;
}

void AdManager::SaveAdIndex() { engine::Settings::SetInt(kAdIndexKey, adIndex); }

void AdManager::OnAdsReady(const std::string& placementId) {
    if (placementId != platform::placements::kRewardedVideo || !advertising) return;
    advertising->Show(platform::placements::kRewardedVideo);
    // Not stored until the next SaveAdIndex.
    adIndex = kAdIndexAfterReset;
}

void AdManager::OnAdsDidError(const std::string&) {}

void AdManager::OnAdsDidStart(const std::string&) {}

// OnAdShown is raised while `_listening` is still true, so a ShowRewardedVideo call made by one of
// its handlers is ignored. A result outside the three cases leaves the listener registered.
void AdManager::OnAdsDidFinish(const std::string& placementId, platform::ShowResult result) {
    // Only the rewarded video earns a reward: an interstitial that ends meanwhile is not it.
    if (placementId != platform::placements::kRewardedVideo) return;
    switch (result) {
        case platform::ShowResult::Failed:
            engine::Log::Warning("failed");
            break;
        case platform::ShowResult::Skipped:
            engine::Log::Warning("skipped");
            break;
        case platform::ShowResult::Finished:
            OnAdShown.Invoke();
            break;
        default:
            return;
    }
    StopListening();
}

void AdManager::StopListening() {
    if (_listening && advertising) advertising->RemoveListener(*this);
    _listening = false;
}

}  // namespace game
