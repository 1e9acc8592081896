/*
 * Keeps notification channels and scheduled notifications in one JSON file. RegisterChannel and
 * Schedule each read the file, change one list and write both lists back, with no state held
 * between calls. A channel has to be registered before anything can be scheduled on it. Read
 * filters out entries without a usable id, so the code after it may access "id" unchecked, and the
 * next write drops those entries from the file.
 */
#include "platform/LocalNotificationService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/JsonStore.h"
#include "platform/LocalTime.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

const char* VisibilityName(LockScreenVisibility visibility) {
    switch (visibility) {
        case LockScreenVisibility::Secret: return "secret";
        case LockScreenVisibility::Private: return "private";
        case LockScreenVisibility::Public: return "public";
    }
    // Values outside the enumeration fall back to "private".
    return "private";
}

Json ChannelJson(const NotificationChannel& channel) {
    Json flags;
    flags["canBypassDnd"] = channel.canBypassDnd;
    flags["canShowBadge"] = channel.canShowBadge;
    flags["enableLights"] = channel.enableLights;
    flags["enableVibration"] = channel.enableVibration;
    Json json;
    json["id"] = channel.id;
    json["name"] = channel.name;
    json["description"] = channel.description;
    json["importance"] = static_cast<int>(channel.importance);
    json["flags"] = flags;
    json["visibility"] = VisibilityName(channel.lockScreenVisibility);
    return json;
}

// The contains check must come first: operator[] on a const JSON object is undefined for a missing
// key.
bool HasStringId(const Json& entry) { return entry.is_object() && entry.contains("id") && entry["id"].is_string(); }
// Ids the service hands out stay far below the largest int, so the next one always fits.
constexpr int64_t kMaxNotificationId = 1'000'000'000;

bool HasIntegerId(const Json& entry) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) return false;
    // An unsigned value above the int64_t range turns negative here, for example
    // 18446744073709551615 becomes -1, and the range check below rejects it.
    const int64_t id = entry["id"].get<int64_t>();
    return id >= 1 && id < kMaxNotificationId;
}

// Keeps the entries of a stored list that have the id the list needs; drops the rest.
Json ValidEntries(const Json& document, const char* key, bool (*valid)(const Json&)) {
    // Starts as an array, not null, so a missing or malformed list gives an empty one that callers
    // can loop over and append to.
    Json kept = Json::array();
    const auto list = document.find(key);
    if (list == document.end() || !list->is_array()) return kept;
    for (const Json& entry : *list)
        if (valid(entry)) kept.push_back(entry);
    return kept;
}

}  // namespace

LocalNotificationService::LocalNotificationService(std::filesystem::path dataDir) : _path(dataDir / kFileName) {}

LocalNotificationService::Store LocalNotificationService::Read() const {
    const Json document = JsonStore::ReadObject(_path, "notifications");
    return {ValidEntries(document, "channels", HasStringId), ValidEntries(document, "scheduled", HasIntegerId)};
}

// Writes just these two lists; other top-level keys in the file are not carried over.
bool LocalNotificationService::Write(const Store& store) const {
    Json document;
    document["channels"] = store.channels;
    document["scheduled"] = store.scheduled;
    return JsonStore::WriteObject(_path, document, "notifications");
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        engine::Log::Warning("A notification channel without an id was not registered.");
        return;
    }
    Store store = Read();
    const Json json = ChannelJson(channel);
    // An id is registered at most once by this method: a repeated registration replaces the entire
    // entry in place, so changed settings take effect and the channel keeps its position.
    auto it = std::find_if(store.channels.begin(), store.channels.end(),
                           [&](const Json& entry) { return entry["id"] == channel.id; });
    if (it == store.channels.end())
        store.channels.push_back(json);
    else
        *it = json;
    Write(store);
}

// Returns the new notification's id, at least 1, or -1 if it was refused or could not be written.
int LocalNotificationService::Schedule(const Notification& notification, const std::string& channelId) {
    if (notification.fireTicks < 0) {
        engine::Log::Warning("A notification with a fire time before year 1 was not scheduled.");
        return -1;
    }
    Store store = Read();
    const bool channelKnown = std::any_of(store.channels.begin(), store.channels.end(),
                                          [&](const Json& entry) { return entry["id"] == channelId; });
    if (!channelKnown) {
        engine::Log::Warning("A notification for a channel that is not registered was not scheduled.");
        return -1;
    }
    // One more than the highest stored id, or 1 for an empty list. With 3 and 7 stored the next is
    // 8; gaps are not filled.
    int64_t id = 1;
    for (const Json& entry : store.scheduled) id = std::max(id, entry["id"].get<int64_t>() + 1);
    Json json;
    json["id"] = id;
    json["channel"] = channelId;
    json["title"] = notification.title;
    json["text"] = notification.text;
    json["largeIcon"] = notification.largeIcon;
    // Left out when empty, so a reader must expect the key to be missing; largeIcon is written
    // even when empty.
    if (!notification.smallIcon.empty()) json["smallIcon"] = notification.smallIcon;
    json["fireTime"] = LocalTime::FormatIso8601(notification.fireTicks);
    json["fireTicks"] = notification.fireTicks;
    store.scheduled.push_back(json);
    // The cast cannot overflow, because Read admits only ids below kMaxNotificationId. An id is
    // returned only once the entry is stored.
    return Write(store) ? static_cast<int>(id) : -1;
}

}  // namespace platform
