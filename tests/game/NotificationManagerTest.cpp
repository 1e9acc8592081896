/*
 * Runs NotificationManager against a notification service and a settings store in a temporary
 * folder, and checks what a start of the game schedules, logs and remembers. StartGame creates a
 * manager, gives it the test's service and clock and runs one frame; the tests then read the
 * service's file, the settings and the captured log lines. The clock returns the member now, so
 * changing now moves the manager's time. Settings and the service's file outlast a single
 * StartGame call, which lets a second call stand for a later start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "game/app/App.h"
#include "game/services/NotificationManager.h"
#include "platform/LocalNotificationService.h"
#include "platform/LocalTime.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using game::NotificationManager;
using platform::LocalTime;

constexpr const char* kTitle = "Ships are waiting at the port!";
constexpr const char* kText = "That cargo ain't gonna stack itself, come stack some!";

/// A headless engine, a fresh settings store and the notification stand-in in a temporary data
/// folder, and a local clock that tests set.
class NotificationManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Log::SetEcho(false);
        engine::Log::SetObserver([this](const engine::Log::Line& line) { logLines.push_back(line.text); });
        // The settings live in this test's own folder, so no date or title key from another test
        // can make a first start look like a later one.
        engine::Settings::Open(directory.path());
        game::App::ResetRegistry();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        game::App::ResetRegistry();
        engine::Settings::Close();
        // The observer captures this, so it must be removed before the fixture is destroyed.
        engine::Log::SetObserver(nullptr);
        engine::Log::SetEcho(true);
    }

    /// One start of the game: a manager is created and its start step runs.
    NotificationManager* StartGame() {
        auto* manager = engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
        // The service and clock are set before the first frame, because the start step runs in
        // that frame and already uses them.
        manager->notificationService = &service;
        manager->clock = [this] { return now; };
        Frames(1);
        return manager;
    }
    // Reads the file anew on each call, so a result held by a test does not follow later changes.
    // A file that cannot be opened gives an empty object.
    nlohmann::json Store() const {
        std::ifstream file(service.Path());
        if (!file) return nlohmann::json::object();
        return nlohmann::json::parse(file);
    }
    size_t ScheduledCount() const {
        const nlohmann::json store = Store();
        // The key is checked first because operator[] on a const json object must not be used with
        // a missing key.
        return store.contains("scheduled") ? store["scheduled"].size() : 0;
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool Logged(const std::string& text) const {
        for (const std::string& line : logLines)
            if (line == text) return true;
        return false;
    }

    testing_support::TempDirectory directory;
    // Members are initialised in the order they are declared, so directory has to stand above the
    // service that takes its path.
    platform::LocalNotificationService service{directory.path()};
    // The last argument is the part of the second in ticks; 5'897'932 shows up as .5897932 in the
    // fireTime text checked below.
    int64_t now = LocalTime::FromCivil(2026, 3, 14, 9, 26, 53, 5'897'932);
    std::vector<std::string> logLines;
};

TEST_F(NotificationManagerTest, TheFirstStartSchedulesTheReminderOneDayLater) {
    NotificationManager* manager = StartGame();
    EXPECT_EQ(game::App::notificationManager.Get(), manager);
    EXPECT_TRUE(Logged("first notification sent"));

    const nlohmann::json store = Store();
    ASSERT_EQ(store["scheduled"].size(), 1u);
    const nlohmann::json& reminder = store["scheduled"][0];
    EXPECT_EQ(reminder["title"], kTitle);
    EXPECT_EQ(reminder["text"], kText);
    EXPECT_EQ(reminder["largeIcon"], "icon_0");
    EXPECT_EQ(reminder["channel"], "1");
    // One day is 86400 seconds, and the tick remainder of now is carried over unrounded.
    EXPECT_EQ(reminder["fireTicks"].get<int64_t>(), now + 86400 * LocalTime::kTicksPerSecond);
    EXPECT_EQ(reminder["fireTime"], "2026-03-15T09:26:53.5897932");

    // The date key holds the moment of scheduling as decimal tick text, not the moment the
    // reminder fires.
    EXPECT_EQ(engine::Settings::GetString("Date1"), std::to_string(now));
    EXPECT_EQ(manager->lastNotificationShown, now);
    // The title is stored under itself as key; its presence is what keeps a later start from
    // scheduling the reminder again.
    EXPECT_EQ(engine::Settings::GetString(kTitle), kTitle);
}

TEST_F(NotificationManagerTest, TheChannelIsRegisteredAsTheReminderNeedsIt) {
    StartGame();
    const nlohmann::json store = Store();
    ASSERT_EQ(store["channels"].size(), 1u);
    const nlohmann::json& channel = store["channels"][0];
    EXPECT_EQ(channel["id"], "1");
    EXPECT_EQ(channel["name"], "Default Channel");
    EXPECT_EQ(channel["description"], "Generic notifications");
    EXPECT_EQ(channel["importance"], 4);
    EXPECT_EQ(channel["visibility"], "private");
    for (const char* flag : {"canBypassDnd", "canShowBadge", "enableLights", "enableVibration"})
        EXPECT_EQ(channel["flags"][flag], false) << flag;
}

TEST_F(NotificationManagerTest, LaterStartsScheduleNothingAndKeepTheFirstDate) {
    struct Case {
        const char* name;
        bool keepDateKey;
        bool keepTitleKey;
        bool logsFirstSent;
        const char* dateAfter;  // "first" or "second": which start's moment the date key holds
    };
    // The two keys act separately. The date key decides which line is logged and whether the date
    // is rewritten; the title key decides whether a reminder is scheduled. In the second row the
    // log therefore says that a first notification was sent, while the count stays at 1.
    const Case cases[] = {
        {"second start", true, true, false, "first"},
        {"date key removed, title key kept", false, true, true, "second"},
        {"both keys removed", false, false, true, "second"},
    };
    for (const Case& c : cases) {
        // Each case needs a true first start, so the keys and the file left by the case before are
        // removed.
        engine::Settings::DeleteAll();
        std::filesystem::remove(service.Path());
        const int64_t firstStart = now;
        StartGame();
        ASSERT_EQ(ScheduledCount(), 1u) << c.name;
        if (!c.keepDateKey) engine::Settings::DeleteKey("Date1");
        if (!c.keepTitleKey) engine::Settings::DeleteKey(kTitle);

        // Three seconds keep the two starts' dates apart, so the date key shows which start wrote
        // it.
        now += 3 * LocalTime::kTicksPerSecond;
        // Without this the first start's line would still be found and every case would seem to
        // log it.
        logLines.clear();
        StartGame();
        EXPECT_EQ(ScheduledCount(), c.keepTitleKey ? 1u : 2u) << c.name;
        EXPECT_EQ(Logged("first notification sent"), c.logsFirstSent) << c.name;
        EXPECT_EQ(Logged("cannot send notification"), !c.logsFirstSent) << c.name;
        const int64_t expectedDate = std::string(c.dateAfter) == "first" ? firstStart : now;
        EXPECT_EQ(engine::Settings::GetString("Date1"), std::to_string(expectedDate)) << c.name;
        EXPECT_EQ(engine::Settings::GetString(kTitle), kTitle) << c.name;
        // The channel is registered again on every start, replacing itself.
        EXPECT_EQ(Store()["channels"].size(), 1u) << c.name;
    }
}

TEST_F(NotificationManagerTest, OnTheRealClockTheReminderFiresExactlyOneDayAfterTheStoredDate) {
    // StartGame is not used here because it would replace the manager's own clock.
    auto* manager = engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    manager->notificationService = &service;
    Frames(1);
    const nlohmann::json store = Store();
    ASSERT_EQ(store["scheduled"].size(), 1u);
    const int64_t date = std::stoll(engine::Settings::GetString("Date1"));
    // The difference is exact to the tick, so the stored date and the fire time must come from the
    // same reading of the clock.
    EXPECT_EQ(store["scheduled"][0]["fireTicks"].get<int64_t>() - date, 86400 * LocalTime::kTicksPerSecond);
}

TEST_F(NotificationManagerTest, HasTimeElapsedComparesWithTheRecordedMomentAndLogsIt) {
    struct Case {
        int64_t elapsedTicks;
        int fireTime;
        bool answer;
        const char* elapsedLine;
    };
    // The recorded moment is subtracted from now, and the ticks become seconds before the
    // comparison with fireTime. Exactly 86400 seconds against 86400 is false, so the comparison is
    // strict. 12 seconds and 5'000'000 ticks print as 12.5, so the fraction is kept.
    const Case cases[] = {
        {90000 * LocalTime::kTicksPerSecond, 86400, true, "elapsed time: 90000 fireTime86400"},
        {86400 * LocalTime::kTicksPerSecond, 86400, false, "elapsed time: 86400 fireTime86400"},
        {12 * LocalTime::kTicksPerSecond + 5'000'000, 60, false, "elapsed time: 12.5 fireTime60"},
    };
    NotificationManager* manager = StartGame();
    const int64_t recorded = manager->lastNotificationShown;
    for (const Case& c : cases) {
        now = recorded + c.elapsedTicks;
        logLines.clear();
        EXPECT_EQ(manager->HasTimeElapsed(c.fireTime), c.answer) << c.elapsedLine;
        // The whole list is compared: the answer is logged before the times, and no other line may
        // appear.
        EXPECT_EQ(logLines, (std::vector<std::string>{std::string("is time bigger? ") + (c.answer ? "True" : "False"),
                                                      c.elapsedLine}));
    }
}

TEST_F(NotificationManagerTest, LoadTimeReadsTheDateKey) {
    struct Case {
        const char* stored;
        int64_t read;
    };
    // Text that is not wholly a number reads as 0; "12x" does not give 12.
    const Case cases[] = {{"638775808135897932", 638775808135897932}, {"", 0}, {"soon", 0}, {"12x", 0}};
    NotificationManager* manager = StartGame();
    for (const Case& c : cases) {
        engine::Settings::SetString("Date1", c.stored);
        // The preset -1 differs from each expected value, so a LoadTime that left the field alone
        // would be noticed.
        manager->lastNotificationShown = -1;
        // The argument is the part of the key after "Date", so "1" reads "Date1".
        manager->LoadTime("1");
        EXPECT_EQ(manager->lastNotificationShown, c.read) << c.stored;
    }
}

}  // namespace
