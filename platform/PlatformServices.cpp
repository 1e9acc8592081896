/*
 * Builds the set of local services for one run. CreateLocal copies the config, loads the ids and
 * advertising settings from the resource folder, then creates each service from the folder, queue
 * or config it needs. Game services, advertising and social share the caller's completion queue,
 * so their work meets in one place.
 */
#include "platform/PlatformServices.h"

#include "platform/DesktopBrowser.h"
#include "platform/LocalAdvertising.h"
#include "platform/LocalEventTracker.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalNotificationService.h"
#include "platform/LocalSecondaryAnalytics.h"
#include "platform/LocalSocial.h"
#include "platform/RecordingBrowser.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebBrowser.h"
#endif

namespace platform {
namespace {

// Headless, a browser that only records; in a page, the page's own browser; else the desktop's.
std::unique_ptr<Browser> MakeBrowser(const PlatformConfig& config) {
    // Tested before the platform branch, so a headless web build records addresses too.
    if (config.headless) return std::make_unique<RecordingBrowser>();
#if defined(__EMSCRIPTEN__)
    return std::make_unique<WebBrowser>(config.resourceDir);
#else
    return std::make_unique<DesktopBrowser>();
#endif
}

}  // namespace

std::unique_ptr<PlatformServices> PlatformServices::CreateLocal(const PlatformConfig& config, CompletionQueue& queue) {
    // The caller becomes the sole owner; the services are held by unique_ptr and go with the
    // struct.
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
    services->browser = MakeBrowser(config);
    return services;
}

}  // namespace platform
