// After a short campaign by the bot, the stores agree with the bot's attempts: the cloud's
// achievement steps and leaderboard score, one "level_start" and one "stage_end" per attempt in the
// analytics log, the reminder one day after its date key, and the session with the progress earned.
// The cases: a fresh folder, a stored star-mode session of version 0, and a stored session with
// stars at a world's last level, whose win makes the next world current before the end is tracked.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/app/GameRunner.h"
#include "game/autoplay/AttemptRecord.h"
#include "game/autoplay/AutoplayBot.h"
#include "tests/harness/GameHarness.h"

namespace game_test {
namespace {

using Json = nlohmann::json;
using game::AttemptRecord;

/// One day in the notification store's unit, 100-nanosecond ticks.
constexpr int64_t kOneDayInTicks = 86400LL * 10'000'000LL;

Json ReadJson(const std::filesystem::path& path) {
    const std::optional<std::string> text = engine::FileSystem::ReadFile(path);
    return text ? Json::parse(*text, nullptr, false) : Json();
}

/// The events of an analytics log, one object per line, in the order they were tracked.
std::vector<Json> ReadEvents(const std::filesystem::path& path) {
    std::vector<Json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(Json::parse(line, nullptr, false));
    return events;
}

std::vector<Json> EventsNamed(const std::vector<Json>& events, const std::string& name) {
    std::vector<Json> named;
    for (const Json& event : events)
        if (event.is_object() && event.value("event", "") == name) named.push_back(event);
    return named;
}

/// The 16-character account id a game-services constant maps to.
std::string AccountId(const std::string& constant) {
    return ReadJson(std::filesystem::path(QS_RESOURCE_DIR) / "config" / "game_services.json").value(constant, "");
}

int LevelsPlayed(const std::vector<AttemptRecord>& attempts) {
    std::set<std::pair<int, int>> levels;
    for (const AttemptRecord& attempt : attempts) levels.insert({attempt.world, attempt.level});
    return static_cast<int>(levels.size());
}

bool Won(const AttemptRecord& attempt) { return attempt.failReason == -1; }

int DeliveredInWonLevels(const std::vector<AttemptRecord>& attempts) {
    return std::accumulate(attempts.begin(), attempts.end(), 0,
                           [](int sum, const AttemptRecord& a) { return sum + (Won(a) ? a.delivered : 0); });
}

int WonAttempts(const std::vector<AttemptRecord>& attempts) {
    return static_cast<int>(std::count_if(attempts.begin(), attempts.end(), Won));
}

/// The stars of every level, as the saves store them: a won attempt keeps the better of the stored
/// and the earned count. Starts from a session that stores none.
using StoredStars = std::map<std::pair<int, int>, int>;

void Store(StoredStars& stored, const AttemptRecord& won) {
    int& stars = stored[{won.world, won.level}];
    stars = std::max(stars, won.stars);
}

int Total(const StoredStars& stored) {
    int total = 0;
    for (const auto& [level, stars] : stored) total += stars;
    return total;
}

/// The stars a playerSession.json stores; none for a fresh folder.
StoredStars StoredStarsOf(const std::string& session) {
    StoredStars stored;
    if (session.empty()) return stored;
    const Json progress = Json::parse(session)["progress"];
    for (const auto& [world, levels] : progress.items())
        for (const Json& record : levels) stored[{std::stoi(world), record["levelId"].get<int>()}] = record["stars"];
    return stored;
}

/// The total the tracking reports at the last won attempt: it reports before that level's save.
int StarsStoredBeforeLastWinSave(StoredStars stored, const std::vector<AttemptRecord>& attempts) {
    int beforeSave = 0;
    for (const AttemptRecord& attempt : attempts) {
        if (!Won(attempt)) continue;
        beforeSave = Total(stored);
        Store(stored, attempt);
    }
    return beforeSave;
}

StoredStars StarsAfterCampaign(StoredStars stored, const std::vector<AttemptRecord>& attempts) {
    for (const AttemptRecord& attempt : attempts)
        if (Won(attempt)) Store(stored, attempt);
    return stored;
}

struct CampaignCase {
    const char* name;
    /// The playerSession.json stored before the boot; empty: a fresh data folder.
    std::string session;
    /// Levels the bot plays (a level's retries count once).
    int levels;
    const char* mode;
    /// The levels file that the mode's log line names.
    const char* levelsFile;
    /// The session version the quit save keeps.
    int version;
};

void PrintTo(const CampaignCase& campaign, std::ostream* out) { *out << campaign.name; }

/// What a campaign left behind: the bot's attempts, the log lines that report the mode, and the
/// stores as they are after the quit.
struct CampaignRun {
    std::vector<AttemptRecord> attempts;
    std::vector<std::string> modeLines;
    Json achievements;
    Json leaderboards;
    std::vector<Json> events;
    Json notifications;
    Json settings;
    Json session;
};

/// Boots the game with the bot for a few levels and quits the way the bot does (the quit save and
/// the cloud requests of the last frames finish), then reads the stores.
CampaignRun PlayCampaign(const CampaignCase& campaign) {
    CampaignRun run;
    std::mutex modeLinesMutex;
    engine::Log::SetEcho(false);
    engine::Log::SetObserver([&](const engine::Log::Line& line) {
        if (line.text.find("levels from") == std::string::npos) return;
        std::lock_guard lock(modeLinesMutex);
        run.modeLines.push_back(line.text);
    });
    testing_support::GameHarness::Config config;
    config.session = campaign.session;
    config.autoplay = true;
    config.maxLevels = campaign.levels;
    testing_support::GameHarness game(config);
    EXPECT_TRUE(game.Until([&] { return game.runner().bot()->finished(); }, 900.0)) << "the bot did not finish";
    run.attempts = game.runner().bot()->attempts();
    game.runner().Quit();
    engine::Log::SetObserver(nullptr);
    engine::Log::SetEcho(true);
    const std::filesystem::path& data = game.dataDirectory();
    run.achievements = ReadJson(data / "cloud" / "achievements.json");
    run.leaderboards = ReadJson(data / "cloud" / "leaderboards.json");
    run.events = ReadEvents(data / "analytics.jsonl");
    run.notifications = ReadJson(data / "notifications.json");
    run.settings = ReadJson(data / "settings.json");
    run.session = ReadJson(data / "playerSession.json");
    return run;
}

void ExpectTheSessionsMode(const CampaignRun& run, const CampaignCase& campaign) {
    for (const AttemptRecord& attempt : run.attempts) EXPECT_EQ(attempt.mode, campaign.mode) << attempt.LogLine();
    ASSERT_EQ(run.modeLines.size(), 1u);
    EXPECT_TRUE(run.modeLines[0].ends_with(std::string("levels from ") + campaign.levelsFile)) << run.modeLines[0];
}

void ExpectAchievementsOfTheWonLevels(const CampaignRun& run) {
    ASSERT_TRUE(run.achievements.is_object());
    const int delivered = DeliveredInWonLevels(run.attempts);
    for (const char* constant :
         {"achievement_10_cargo_stacked", "achievement_100_cargo_stacked", "achievement_1000_cargo_stacked"}) {
        EXPECT_EQ(run.achievements[AccountId(constant)]["steps"], delivered) << constant;
    }
    EXPECT_EQ(run.achievements[AccountId("achievement_50_levels_done")]["steps"], WonAttempts(run.attempts));
    EXPECT_EQ(run.achievements[AccountId("achievement_one_level_beaten")]["percent"], 100.0);
}

void ExpectTheLeaderboardBeforeTheLastWinsSave(const CampaignRun& run, const CampaignCase& campaign) {
    const Json board = run.leaderboards[AccountId("leaderboard_max_stars_collected")];
    const int expected = StarsStoredBeforeLastWinSave(StoredStarsOf(campaign.session), run.attempts);
    EXPECT_EQ(board["last"], expected);
    EXPECT_EQ(board["best"], expected) << "the stored total never falls";
}

void ExpectOneStartAndOneEndPerAttempt(const CampaignRun& run, const CampaignCase& campaign) {
    EXPECT_EQ(EventsNamed(run.events, "level_start").size(), run.attempts.size());
    const std::vector<Json> ends = EventsNamed(run.events, "stage_end");
    ASSERT_EQ(ends.size(), run.attempts.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        const Json& properties = ends[i]["properties"];
        const AttemptRecord& attempt = run.attempts[i];
        EXPECT_EQ(properties["world"], attempt.world) << attempt.LogLine();
        EXPECT_EQ(properties["level"], attempt.level) << attempt.LogLine();
        EXPECT_EQ(properties["stars"], attempt.stars) << attempt.LogLine();
        EXPECT_FLOAT_EQ(properties["score"].get<float>(), attempt.score) << attempt.LogLine();
        EXPECT_EQ(properties["heart_mode"], std::string(campaign.mode) == "hearts");
        // A delivered piece landed on the deck first, which earned its value.
        if (Won(attempt) && attempt.delivered > 0) {
            EXPECT_GT(properties["cargo_earned_value"], 0) << attempt.LogLine();
        }
    }
}

void ExpectTheReminderOneDayAfterTheDateKey(const CampaignRun& run) {
    const Json& scheduled = run.notifications["scheduled"];
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0]["title"], "Ships are waiting at the port!");
    const std::string dateKey = run.settings.value("Date1", "");
    ASSERT_FALSE(dateKey.empty());
    EXPECT_EQ(scheduled[0]["fireTicks"].get<int64_t>() - std::stoll(dateKey), kOneDayInTicks);
}

void ExpectTheVersionAndTheEarnedStars(const CampaignRun& run, const CampaignCase& campaign) {
    ASSERT_TRUE(run.session.is_object());
    EXPECT_EQ(run.session["version"], campaign.version);
    for (const auto& [level, stars] : StarsAfterCampaign(StoredStarsOf(campaign.session), run.attempts)) {
        const Json& record = run.session["progress"][std::to_string(level.first)][level.second];
        EXPECT_EQ(record["stars"], stars) << "world " << level.first << " level " << level.second;
        EXPECT_EQ(record["unlocked"], true);
    }
}

class CampaignStoresTest : public testing::TestWithParam<CampaignCase> {};

// One campaign per case (the campaign is the slow part); each relation in its own trace.
TEST_P(CampaignStoresTest, TheStoresAgreeWithTheBotsAttempts) {
    const CampaignCase& campaign = GetParam();
    const CampaignRun run = PlayCampaign(campaign);
    ASSERT_EQ(LevelsPlayed(run.attempts), campaign.levels);
    ASSERT_GE(WonAttempts(run.attempts), 1) << "a campaign without a win checks nothing of the cloud";
    {
        SCOPED_TRACE("mode");
        ExpectTheSessionsMode(run, campaign);
    }
    {
        SCOPED_TRACE("achievements");
        ExpectAchievementsOfTheWonLevels(run);
    }
    {
        SCOPED_TRACE("leaderboard");
        ExpectTheLeaderboardBeforeTheLastWinsSave(run, campaign);
    }
    {
        SCOPED_TRACE("analytics");
        ExpectOneStartAndOneEndPerAttempt(run, campaign);
    }
    {
        SCOPED_TRACE("reminder");
        ExpectTheReminderOneDayAfterTheDateKey(run);
    }
    {
        SCOPED_TRACE("session");
        ExpectTheVersionAndTheEarnedStars(run, campaign);
    }
}

/// A heart-mode session whose world 0 is won up to its last level, which is open.
std::string SessionAtTheEndOfWorldZero() {
    Json levels = Json::array();
    for (int level = 0; level < 12; ++level)
        levels.push_back({{"worldId", 0}, {"levelId", level}, {"stars", level < 11 ? 2 : 0}, {"unlocked", true}, {"skipped", false}});
    return Json({{"privacyPolicyAgreed", true}, {"progress", {{"0", levels}}}, {"version", 1}}).dump();
}

const CampaignCase kCampaigns[] = {
    {"FreshHearts", "", 2, "hearts", "Definitions/levels_hearts", 1},
    {"StoredStarSession", R"({"privacyPolicyAgreed":true,"progress":{},"version":0})", 2, "stars", "Definitions/levels", 0},
    {"AcrossAWorldsEnd", SessionAtTheEndOfWorldZero(), 1, "hearts", "Definitions/levels_hearts", 1},
};

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignStoresTest, testing::ValuesIn(kCampaigns),
                         [](const testing::TestParamInfo<CampaignCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
