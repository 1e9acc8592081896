/*
 * Checks LocalNotificationService through the JSON file it keeps. A channel is registered first,
 * then notifications are scheduled on it; Schedule returns the new id, or -1 when it refuses.
 * Store parses the file after the calls, so the expectations concern what was saved and not what
 * the service holds in memory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/LocalNotificationService.h"
#include "platform/LocalTime.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace platform;
using Json = nlohmann::json;

NotificationChannel ReminderChannel() {
    NotificationChannel channel;
    channel.id = "1";
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = NotificationImportance::High;
    channel.lockScreenVisibility = LockScreenVisibility::Private;
    return channel;
}

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    Json Store() const {
        std::ifstream in(service.Path());
        return Json::parse(in);
    }
    // Must stay above service, whose initializer takes the path of this directory.
    testing_support::TempDirectory temp;
    LocalNotificationService service{temp.path()};
};

TEST_F(NotificationsTest, TheChannelAndTheReminderAreStoredWithTheirFireTimeInBothForms) {
    service.RegisterChannel(ReminderChannel());
    const int64_t scheduledAt = LocalTime::FromCivil(2025, 2, 28, 21, 15, 0);
    // The fire time is the scheduling time plus 86400 seconds, so 28 February 21:15 becomes 1
    // March 21:15.
    Notification reminder{"Ships are waiting at the port!", "That cargo ain't gonna stack itself, come stack some!",
                          scheduledAt + 86400 * LocalTime::kTicksPerSecond, "icon_0", ""};
    EXPECT_EQ(service.Schedule(reminder, "1"), 1);
    // Compared as JSON values, so key order and spacing in the file do not matter, but a missing
    // or additional key fails. High importance is stored as the number 4.
    EXPECT_EQ(Store(), Json::parse(R"({
        "channels": [{"id": "1", "name": "Default Channel", "description": "Generic notifications", "importance": 4,
                      "flags": {"canBypassDnd": false, "canShowBadge": false, "enableLights": false,
                                "enableVibration": false},
                      "visibility": "private"}],
        "scheduled": [{"id": 1, "channel": "1", "title": "Ships are waiting at the port!",
                       "text": "That cargo ain't gonna stack itself, come stack some!", "largeIcon": "icon_0",
                       "fireTime": "2025-03-01T21:15:00", "fireTicks": 638764605000000000}]})"));
}

TEST_F(NotificationsTest, RegisteringAChannelAgainReplacesItAndIdsKeepGrowing) {
    service.RegisterChannel(ReminderChannel());
    NotificationChannel renamed = ReminderChannel();
    renamed.name = "Renamed";
    service.RegisterChannel(renamed);
    EXPECT_EQ(service.Schedule({"a", "b", 10, "icon_0", ""}, "1"), 1);
    // The id goes on from 1 to 2 although the channel was registered twice.
    EXPECT_EQ(service.Schedule({"c", "d", 20, "icon_0", ""}, "1"), 2);
    const Json store = Store();
    ASSERT_EQ(store["channels"].size(), 1u);
    EXPECT_EQ(store["channels"][0]["name"], "Renamed");
    EXPECT_EQ(store["scheduled"].size(), 2u);
}

TEST_F(NotificationsTest, ANotificationOnAnUnknownChannelOrBeforeYearOneIsRefused) {
    EXPECT_EQ(service.Schedule({"a", "b", 10, "icon_0", ""}, "1"), -1);
    service.RegisterChannel(ReminderChannel());
    // Tick 0 is the start of year 1, so -1 is the first value refused.
    EXPECT_EQ(service.Schedule({"a", "b", -1, "icon_0", ""}, "1"), -1);
    EXPECT_EQ(Store()["scheduled"], Json::array());
    NotificationChannel nameless = ReminderChannel();
    nameless.id.clear();
    // A channel with an empty id is ignored, which leaves the one registered before.
    service.RegisterChannel(nameless);
    EXPECT_EQ(Store()["channels"].size(), 1u);
}

TEST_F(NotificationsTest, ACorruptStoreReadsAsEmptyAndBadEntriesAreDropped) {
    // The entries of the last text have a null channel, a numeric channel id, and notification ids
    // that are a string, too large for 32 bits, or zero.
    const char* stores[] = {
        "garbage",
        R"({"channels": 5, "scheduled": "x"})",
        R"({"channels": [null, {"id": 3}], "scheduled": [{"id": "one"}, {"id": 99999999999}, {"id": 0}]})",
    };
    for (const char* text : stores) {
        SCOPED_TRACE(text);
        // The same service object serves all three rows. It must read the file again rather than
        // rely on earlier state, because each row expects one entry with id 1 after the previous
        // row has already scheduled one.
        std::ofstream(service.Path(), std::ios::trunc) << text;
        service.RegisterChannel(ReminderChannel());
        EXPECT_EQ(service.Schedule({"a", "b", 10, "icon_0", ""}, "1"), 1);
        const Json store = Store();
        EXPECT_EQ(store["channels"].size(), 1u);
        EXPECT_EQ(store["scheduled"].size(), 1u);
    }
}

}  // namespace
