#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/NotificationService.h"

namespace platform {

/// Local notifications on the desktop, kept in `<data>/notifications.json`:
/// `"channels"`: [{"id", "name", "description", "importance" (0 to 4), "flags" {"canBypassDnd",
/// "canShowBadge", "enableLights", "enableVibration"}, "visibility" ("secret", "private" or
/// "public")}], and `"scheduled"`: [{"id", "channel", "title", "text", "largeIcon", "fireTime"
/// (ISO-8601 local time), "fireTicks" (100-ns ticks since the start of year 1)}].
class LocalNotificationService : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    explicit LocalNotificationService(std::filesystem::path dataDir);

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const Notification& notification, const std::string& channelId) override;

    std::filesystem::path Path() const { return _path; }

private:
    struct Store {
        nlohmann::ordered_json channels = nlohmann::ordered_json::array();
        nlohmann::ordered_json scheduled = nlohmann::ordered_json::array();
    };
    Store Read() const;
    bool Write(const Store& store) const;

    std::filesystem::path _path;
};

}  // namespace platform
