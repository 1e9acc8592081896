#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "platform/LocalTime.h"
#include "platform/NotificationService.h"

namespace game {

/// Schedules the game's one local notification, a reminder one day after the first start, and is
/// registered as App::notificationManager when it starts. Two settings keys remember that the
/// reminder has been scheduled: the date key ("Date" followed by the id) and the title itself.
class NotificationManager : public engine::Component {
public:
    static constexpr const char* kReminderId = "1";
    static constexpr const char* kReminderTitle = "Ships are waiting at the port!";
    static constexpr const char* kReminderText = "That cargo ain't gonna stack itself, come stack some!";
    /// Seconds from scheduling to firing.
    static constexpr int kReminderFireSeconds = 86400;
    static constexpr const char* kLargeIcon = "icon_0";
    static constexpr const char* kDateKeyPrefix = "Date";

    /// The service (scene: the run's platform); with none, nothing is registered or scheduled.
    platform::NotificationService* notificationService = nullptr;
    /// Where the local date and time are read (tests fix it).
    platform::LocalClock clock = &platform::LocalTime::NowTicks;
    /// The moment the reminder was last recorded, local time in LocalTime ticks; 0 until recorded.
    int64_t lastNotificationShown = 0;

    static std::string DateKey(const std::string& id) { return kDateKeyPrefix + id; }

    void Start() override;

    /// Registers the channel `id` and schedules the notification unless it was scheduled before.
    /// The clock is read once, so the fire time is exactly `fireTime` seconds after the date key.
    void PrepareNotification(const std::string& id, const std::string& title, const std::string& text, int fireTime);
    /// Schedules the notification `fireTime` seconds from now on channel `id`, once per title.
    void SendNotification(const std::string& id, const std::string& title, const std::string& text, int fireTime);
    /// Records now under the date key of `id`.
    void SetCurrentTime(const std::string& id);
    /// Reads the moment stored under the date key of `id` (0 when there is none or it is not a number).
    void LoadTime(const std::string& id);
    /// Whether more than `fireTime` seconds have passed since lastNotificationShown; logs the answer.
    bool HasTimeElapsed(int fireTime);

private:
    void RegisterChannel(const std::string& id);
    void SendNotificationAt(int64_t now, const std::string& id, const std::string& title, const std::string& text,
                            int fireTime);
    void SetTime(int64_t now, const std::string& id);
};

}  // namespace game
