// The bot's report of its first levels must not change unless play is meant to change: a speed-up
// or a refactoring that alters one step of the simulation shows here as a different score, time or
// outcome. The checked-in reports are the game's own output: after a change that is meant to alter
// play, rewrite them with
//   quaystack --headless --autoplay --max-levels 3 --data-dir D --report tests/game/data/BotReport.MODE.json
// on a fresh folder D (star mode: D/playerSession.json holding the consented session below).
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "game/app/GameRunner.h"
#include "game/autoplay/AttemptRecord.h"
#include "game/autoplay/AutoplayBot.h"
#include "tests/harness/GameHarness.h"

namespace game_test {
namespace {

struct ReportCase {
    const char* mode;
    /// Empty: a first start, which plays heart mode.
    std::string session;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.mode; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BotReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(BotReportTest, FirstLevelsPlayAsTheCheckedInReport) {
    const ReportCase& c = GetParam();
    testing_support::GameHarness::Config config;
    config.session = c.session;
    config.autoplay = true;
    config.maxLevels = 3;
    testing_support::GameHarness game(config);
    game::AutoplayBot* bot = game.runner().bot();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(game.Until([&] { return bot->finished(); }, 3 * 600.0));
    const std::string expected = ReadFile(std::string(QS_SOURCE_DIR) + "/tests/game/data/BotReport." + c.mode + ".json");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(game::AttemptRecord::ToJson(bot->attempts()), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, BotReportTest,
                         ::testing::Values(ReportCase{"hearts", ""},
                                           ReportCase{"stars", R"({"privacyPolicyAgreed":true,"progress":{},"version":0})"}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace game_test
