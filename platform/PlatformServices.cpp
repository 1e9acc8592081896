#include "platform/PlatformServices.h"

#include "platform/DesktopBrowser.h"
#include "platform/LocalAdvertising.h"
#include "platform/LocalEventTracker.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalNotificationService.h"
#include "platform/LocalSecondaryAnalytics.h"
#include "platform/LocalSocial.h"
#include "platform/RecordingBrowser.h"

namespace platform {

std::unique_ptr<PlatformServices> PlatformServices::CreateLocal(const PlatformConfig& config, CompletionQueue& queue) {
    auto services = std::make_unique<PlatformServices>();
    services->config = config;
    services->gameServicesIds = GameServicesIds::Load(config.resourceDir);
    services->advertisingSettings = AdvertisingSettings::Load(config.resourceDir);
    services->gameServices = std::make_unique<LocalGameServices>(config, queue);
    services->advertising = std::make_unique<LocalAdvertising>(config, queue);
    services->eventTracker = std::make_unique<LocalEventTracker>(config.dataDir);
    services->secondaryAnalytics = std::make_unique<LocalSecondaryAnalytics>();
    services->social = std::make_unique<LocalSocial>(queue);
    services->notifications = std::make_unique<LocalNotificationService>(config.dataDir);
    if (config.headless)
        services->browser = std::make_unique<RecordingBrowser>();
    else
        services->browser = std::make_unique<DesktopBrowser>();
    return services;
}

}  // namespace platform
