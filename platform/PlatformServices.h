#pragma once
#include <memory>

#include "platform/Advertising.h"
#include "platform/AdvertisingSettings.h"
#include "platform/Browser.h"
#include "platform/CompletionQueue.h"
#include "platform/EventTracker.h"
#include "platform/GameServices.h"
#include "platform/GameServicesIds.h"
#include "platform/NotificationService.h"
#include "platform/PlatformConfig.h"
#include "platform/SecondaryAnalytics.h"
#include "platform/Social.h"

namespace platform {

/// Every SDK of one run. The game keeps one and reaches the SDKs through these fields; tests may
/// put fakes in any of them. The completion queue must outlive it.
struct PlatformServices {
    /// The desktop stand-ins, with the settings read from the config's resource folder. Headless,
    /// the browser only records the addresses it is asked to open.
    static std::unique_ptr<PlatformServices> CreateLocal(const PlatformConfig& config, CompletionQueue& queue);

    PlatformConfig config;
    GameServicesIds gameServicesIds;
    AdvertisingSettings advertisingSettings;
    std::unique_ptr<GameServices> gameServices;
    std::unique_ptr<Advertising> advertising;
    std::unique_ptr<EventTracker> eventTracker;
    std::unique_ptr<SecondaryAnalytics> secondaryAnalytics;
    std::unique_ptr<Social> social;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<Browser> browser;
};

}  // namespace platform
