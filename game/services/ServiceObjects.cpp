/*
 * Creates the advertising and notification managers and hands them borrowed pointers to the
 * platform services, which stay the owners.
 */
#include "game/services/ServiceObjects.h"

#include "engine/core/GameObject.h"
#include "game/app/GameServicesGlue.h"
#include "game/services/AdManager.h"
#include "game/services/NotificationManager.h"
#include "platform/PlatformServices.h"

namespace game {

void AddServiceObjects(engine::Transform* parent) {
    platform::PlatformServices* services = GameServicesGlue::services();

    auto* ads = engine::GameObject::Create("AdManager", parent)->AddComponent<AdManager>();
    auto* notifications = engine::GameObject::Create("NotificationManager", parent)->AddComponent<NotificationManager>();
    // Without services both managers still exist, with null SDK pointers that they check for. The
    // fields below must be filled before the managers' Start runs.
    if (!services) return;
    ads->advertising = services->advertising.get();
    ads->gameId = services->advertisingSettings.gameId;
    ads->testMode = services->advertisingSettings.testMode;
    notifications->notificationService = services->notifications.get();
}

}  // namespace game
