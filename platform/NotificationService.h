#pragma once
#include <cstdint>
#include <string>

namespace platform {

/// How loudly a channel's notifications may interrupt, on the phone's scale.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
/// What the lock screen shows of a channel's notifications.
enum class LockScreenVisibility { Secret, Private, Public };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct Notification {
    std::string title;
    std::string text;
    /// The local date and time to fire at, in LocalTime ticks.
    int64_t fireTicks = 0;
    std::string largeIcon;
    /// Empty for the service's default.
    std::string smallIcon;
};

/// The phone's local notification service.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Registering a channel id again replaces that channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification` on the channel `channelId`; returns the notification's id, or -1
    /// when the channel is not registered or the notification cannot be stored.
    virtual int Schedule(const Notification& notification, const std::string& channelId) = 0;
};

}  // namespace platform
