#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "platform/CompletionQueue.h"
#include "platform/LocalEventTracker.h"
#include "platform/LocalSecondaryAnalytics.h"
#include "platform/LocalSocial.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace platform;

constexpr int64_t kFixedTicks = 638712450055000000;  // 2024-12-31T12:30:05.5

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        engine::Log::SetEcho(true);
        engine::FileSystem::SetWriteFault(nullptr);
    }
    testing_support::TempDirectory temp;
    LocalEventTracker tracker{temp.path(), [] { return kFixedTicks; }};
};

TEST_F(AnalyticsTest, AnEventIsOneLineWithItsPropertiesInOrderAndTheirTypes) {
    EventProperties properties;
    properties.Set("world", 1).Set("level", 4).Set("coming_from", "fromMenuButton").Set("score", 12.5f);
    properties.Set("heart_mode", true).Set("play_time", 0.1f).Set("maxScore", 60.0f);
    tracker.Track("level_start", properties);
    EXPECT_EQ(Lines(tracker.Path()),
              std::vector<std::string>{
                  R"({"event":"level_start","time":"2024-12-31T12:30:05.5","properties":{"world":1,"level":4,)"
                  R"("coming_from":"fromMenuButton","score":12.5,"heart_mode":true,"play_time":0.1,"maxScore":60.0}})"});
}

TEST_F(AnalyticsTest, SettingAKeyAgainReplacesItsValueInPlace) {
    EventProperties properties;
    properties.Set("a", 1).Set("b", 2).Set("a", std::string("three"));
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties.entries()[0].first, "a");
    EXPECT_EQ(std::get<std::string>(*properties.Find("a")), "three");
    EXPECT_EQ(properties.Find("c"), nullptr);
}

TEST_F(AnalyticsTest, EventsAppendOneLineEachAndNoPropertiesIsAnEmptyObject) {
    tracker.Track("first", {});
    tracker.Track("second", EventProperties().Set("n", -7));
    const auto lines = Lines(tracker.Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["properties"], nlohmann::json::object());
    EXPECT_EQ(nlohmann::json::parse(lines[1])["properties"]["n"], -7);
}

TEST_F(AnalyticsTest, HostileTextStaysInsideItsStringAndBadFloatsAreNull) {
    tracker.Track("evt\n\"x", EventProperties().Set("k\"\n", "\xff\x01").Set("nan", std::nanf("")));
    const auto lines = Lines(tracker.Path());
    ASSERT_EQ(lines.size(), 1u);
    const auto line = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(line["event"], "evt\n\"x");
    EXPECT_TRUE(line["properties"]["nan"].is_null());
}

TEST_F(AnalyticsTest, AFailedWriteKeepsTheEarlierEventsAndAPartialLastLineIsClosed) {
    tracker.Track("kept", {});
    engine::FileSystem::SetWriteFault([](const std::filesystem::path&) { return std::optional<std::string>("full"); });
    tracker.Track("lost", {});
    engine::FileSystem::SetWriteFault(nullptr);
    EXPECT_EQ(Lines(tracker.Path()).size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("An analytics event was not stored"));

    std::ofstream(tracker.Path(), std::ios::app) << R"({"event":"cut)";
    tracker.Track("after", {});
    const auto lines = Lines(tracker.Path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "after");
}

TEST_F(AnalyticsTest, EventsAreAppendedNeverReadSoAnUnreadableStoreLosesNothing) {
    tracker.Track("first", {});
    // A store the game cannot read back (its lines are not even JSON) is only ever appended to.
    std::ofstream(tracker.Path(), std::ios::app) << std::string(100, '\xff') << "\n";
    ASSERT_EQ(::chmod(tracker.Path().c_str(), 0200), 0);  // write only
    tracker.Track("second", {});
    ::chmod(tracker.Path().c_str(), 0600);
    const auto lines = Lines(tracker.Path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "second");
}

TEST_F(AnalyticsTest, TheStoreIsBoundedAndKeepsTheOlderEventsInOneEarlierFile) {
    constexpr size_t kBound = 4096;
    LocalEventTracker bounded{temp.path(), [] { return kFixedTicks; }, kBound};
    for (int i = 0; i < 1000; ++i) bounded.Track("event" + std::to_string(i), {});
    std::filesystem::path older = bounded.Path();
    older += ".1";
    EXPECT_LE(std::filesystem::file_size(bounded.Path()), kBound);
    EXPECT_LE(std::filesystem::file_size(older), kBound);
    const auto recent = Lines(bounded.Path());
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(nlohmann::json::parse(recent.back())["event"], "event999");
    const auto earlier = Lines(older);
    ASSERT_FALSE(earlier.empty());
    EXPECT_EQ(nlohmann::json::parse(earlier.back())["event"],
              "event" + std::to_string(999 - recent.size())) << "the two files hold the latest events without a gap";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), std::filesystem::directory_iterator()), 2);
}

TEST(SecondaryAnalytics, LogsThatItStartedOnce) {
    engine::Log::Clear();
    LocalSecondaryAnalytics analytics;
    analytics.Initialize();
    analytics.Initialize();
    EXPECT_TRUE(analytics.IsInitialized());
    const auto lines = engine::Log::Recent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "Analytics: started"; }), 1);
}

TEST(Social, StartsOnALaterPumpThenActivatesAndLogs) {
    engine::Log::Clear();
    CompletionQueue queue;
    LocalSocial social(queue);
    int completions = 0;
    social.Initialize([&] { ++completions; });
    social.Initialize([&] { ++completions; });
    EXPECT_FALSE(social.IsInitialized());
    queue.Pump();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completions, 2) << "both callers hear of the one start";
    social.ActivateApp();
    social.EnableAutoLogAppEvents();
    EXPECT_EQ(social.activations(), 1);
    EXPECT_TRUE(social.autoLogAppEvents());
    EXPECT_TRUE(engine::Log::Contains("Social: started"));
    EXPECT_TRUE(engine::Log::Contains("Social: app activated"));
}

}  // namespace
