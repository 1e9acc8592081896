#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Advertising.h"
#include "platform/CompletionQueue.h"
#include "platform/PlatformConfig.h"

namespace platform {

/// Advertising on the desktop. Every placement is ready kLoadSeconds (queue time) after
/// initialisation and again that long after each show. Windowed, a video is a full-screen overlay
/// with a countdown of kCountdownSeconds: it finishes when the countdown ends and is skipped by
/// Skip(). Headless, it ends on the next pump with the config's `adsResult`.
class LocalAdvertising : public Advertising {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kCountdownSeconds = 5.0;

    LocalAdvertising(const PlatformConfig& config, CompletionQueue& queue);

    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;

    void AddListener(AdsListener& listener) override;
    void RemoveListener(AdsListener& listener) override;

    void SetBannerPosition(BannerPosition position) override { _bannerPosition = position; }
    void ShowBanner(std::string_view placementId) override;
    void HideBanner() override { _bannerVisible = false; }

    AdOverlayState OverlayState() const override;
    void Skip() override;

    bool testMode() const { return _testMode; }

private:
    struct Showing {
        std::string placementId;
        uint64_t serial = 0;
        double endsAt = 0.0;
    };

    static bool IsKnownPlacement(std::string_view placementId);
    void Later(CompletionQueue::Completion completion, double seconds = 0.0);
    void Load(const std::string& placementId);
    void Fail(const std::string& placementId, const std::string& message);
    void Start(const std::string& placementId, ShowResult headlessResult);
    void Finish(ShowResult result);
    void NotifyListeners(const std::function<void(AdsListener&)>& call);

    PlatformConfig _config;
    CompletionQueue& _queue;
    bool _initialized = false;
    bool _testMode = true;
    std::map<std::string, bool, std::less<>> _ready;
    std::vector<AdsListener*> _listeners;
    std::optional<Showing> _showing;
    uint64_t _nextSerial = 1;
    bool _bannerVisible = false;
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform
