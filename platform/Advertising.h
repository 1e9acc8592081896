#pragma once
#include <string>
#include <string_view>

#include "platform/ShowResult.h"

namespace platform {

/// The advertising SDK's placements the game uses.
namespace placements {
inline constexpr std::string_view kRewardedVideo = "rewardedVideo";
inline constexpr std::string_view kVideo = "video";
inline constexpr std::string_view kBanner = "banner";
}  // namespace placements

/// Receives the advertising SDK's reports, always on the main thread and never inside a call into
/// the SDK. A listener is only called while it is registered.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

/// What the windowed runtime needs to draw an advertisement over the game.
struct AdOverlayState {
    bool showing = false;
    std::string placementId;
    /// Of the countdown; the ad finishes when it reaches 0.
    float secondsLeft = 0.0f;
    bool bannerVisible = false;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
};

/// The advertising SDK: rewarded videos, interstitial videos and a banner.
class Advertising {
public:
    virtual ~Advertising() = default;

    /// Starts loading every placement; each reports ready a short load later.
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    /// Shows a video placement. Listeners hear start and finish on later pumps; a placement that is
    /// not ready finishes failed. The placement loads again after the show.
    virtual void Show(std::string_view placementId) = 0;

    virtual void AddListener(AdsListener& listener) = 0;
    virtual void RemoveListener(AdsListener& listener) = 0;

    virtual void SetBannerPosition(BannerPosition position) = 0;
    /// Shows the banner placement when it is ready; otherwise listeners hear an error.
    virtual void ShowBanner(std::string_view placementId) = 0;
    virtual void HideBanner() = 0;

    virtual AdOverlayState OverlayState() const = 0;
    /// The overlay's skip button: the showing video finishes skipped.
    virtual void Skip() = 0;
};

}  // namespace platform
