/*
 * Schedules the reminder once and keeps the record of it in the settings. Start leads to
 * PrepareNotification, which registers the channel in every run but goes on to store the date and
 * schedule only when no date key exists. SendNotificationAt has a second guard of its own, keyed
 * by the title, which SendNotification also passes through. LoadTime and HasTimeElapsed work on
 * `lastNotificationShown`, which a later run does not fill by itself.
 */
#include "game/services/NotificationManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ShortestDecimal.h"
#include "engine/services/Settings.h"
#include "game/app/App.h"

namespace game {

void NotificationManager::Start() {
    App::notificationManager = engine::MakeRef(this);
    PrepareNotification(kReminderId, kReminderTitle, kReminderText, kReminderFireSeconds);
}

void NotificationManager::PrepareNotification(const std::string& id, const std::string& title, const std::string& text,
                                              int fireTime) {
    RegisterChannel(id);
    // For id "1" the key is "Date1". Returning here leaves `lastNotificationShown` as it was, so
    // LoadTime has to be called before the stored moment can be used.
    if (engine::Settings::HasKey(DateKey(id))) {
        engine::Log::Info("cannot send notification");
        return;
    }
    const int64_t now = clock();
    SetTime(now, id);
    SendNotificationAt(now, id, title, text, fireTime);
    engine::Log::Info("first notification sent");
}

void NotificationManager::SendNotification(const std::string& id, const std::string& title, const std::string& text,
                                           int fireTime) {
    SendNotificationAt(clock(), id, title, text, fireTime);
}

void NotificationManager::SetCurrentTime(const std::string& id) { SetTime(clock(), id); }

void NotificationManager::LoadTime(const std::string& id) {
    const std::string stored = engine::Settings::GetString(DateKey(id));
    int64_t ticks = 0;
    // The whole string must be a number that fits 64 bits. An empty string or an overflow sets the
    // error, and "12ab" stops before the end, so all of these give 0.
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), ticks);
    lastNotificationShown = error == std::errc() && end == stored.data() + stored.size() ? ticks : 0;
}

// The comparison is strict: with a `fireTime` of 86400, exactly 86400 seconds is not yet enough. A
// clock set back behind the recorded moment gives a negative time and so false for any `fireTime`
// from 0 up. While nothing is recorded the moment is 0, and the whole clock reading counts as
// elapsed.
bool NotificationManager::HasTimeElapsed(int fireTime) {
    const double elapsedSeconds =
        static_cast<double>(clock() - lastNotificationShown) / static_cast<double>(platform::LocalTime::kTicksPerSecond);
    const bool elapsed = elapsedSeconds > fireTime;
    engine::Log::Info(std::string("is time bigger? ") + (elapsed ? "True" : "False"));
    engine::Log::Info("elapsed time: " + engine::ShortestDecimal(elapsedSeconds) + " fireTime" + std::to_string(fireTime));
    return elapsed;
}

void NotificationManager::RegisterChannel(const std::string& id) {
    if (!notificationService) return;
    platform::NotificationChannel channel;
    channel.id = id;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = platform::NotificationImportance::High;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = platform::LockScreenVisibility::Private;
    notificationService->RegisterChannel(channel);
}

void NotificationManager::SendNotificationAt(int64_t now, const std::string& id, const std::string& title,
                                             const std::string& text, int fireTime) {
    // The title itself is the key, so two notifications with the same title count as one even when
    // their ids differ.
    if (engine::Settings::HasKey(title)) return;
    platform::Notification notification;
    notification.title = title;
    notification.text = text;
    // `fireTime` is widened before the multiplication, so the tick count is worked out in 64 bits
    // and does not overflow int.
    notification.fireTicks = now + static_cast<int64_t>(fireTime) * platform::LocalTime::kTicksPerSecond;
    notification.largeIcon = kLargeIcon;
    // On the channel PrepareNotification registered for this id ("1" for the reminder).
    if (notificationService) notificationService->Schedule(notification, id);
    engine::Settings::SetString(title, title);
}

void NotificationManager::SetTime(int64_t now, const std::string& id) {
    lastNotificationShown = now;
    engine::Settings::SetString(DateKey(id), std::to_string(now));
}

}  // namespace game
