// The run's trace against the bot's report. The noisy bot plays a few levels of world 1 in each
// mode; every attempt of the report must show in the trace from its level_start to its level_end
// with the same outcome, its points must add up to its score, every release, landing and nice stack
// must be heard, and the popup that follows the end must be the one the outcome shows, opening with
// its sound; a won level's stars each chime, and the bot's button presses click.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/App.h"
#include "game/app/GameRunner.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelManager.h"
#include "tests/game/StartScreenFixture.h"
#include "tests/harness/GameHarness.h"

namespace game_test {
namespace {

using nlohmann::json;

std::vector<json> ReadLines(const std::filesystem::path& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) lines.push_back(json::parse(text));
    return lines;
}

/// The lines of one attempt, level_start to level_end, and the line that follows its end.
struct TracedAttempt {
    json start;
    std::vector<json> events;
    json end;
    json after;
};

std::vector<TracedAttempt> SplitAttempts(const std::vector<json>& lines) {
    std::vector<TracedAttempt> attempts;
    bool open = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string event = lines[i]["event"];
        if (event == "level_start") {
            EXPECT_FALSE(open) << "a level started inside an attempt, line " << i;
            attempts.push_back({lines[i], {}, {}, {}});
            open = true;
        } else if (event == "level_end") {
            EXPECT_TRUE(open) << "a level ended outside an attempt, line " << i;
            if (!open) continue;
            attempts.back().end = lines[i];
            for (size_t j = i + 1; j < lines.size(); ++j)
                if (lines[j]["event"] == "popup") {
                    attempts.back().after = lines[j];
                    break;
                }
            open = false;
        } else if (open) {
            attempts.back().events.push_back(lines[i]);
        }
    }
    return attempts;
}

/// Lines of `event` in `lines`.
std::vector<json> Of(const std::vector<json>& lines, const char* event) {
    std::vector<json> found;
    for (const json& line : lines)
        if (line["event"] == event) found.push_back(line);
    return found;
}

bool HeardInFrame(const std::vector<json>& lines, const std::string& clip, const json& frame) {
    for (const json& line : lines)
        if (line["event"] == "sound" && line["clip"] == clip && line["frame"] == frame) return true;
    return false;
}

/// The lines from an attempt's end (included) to the next level's start, and whether a next level
/// started at all. The lines of the frame in which the next level starts are included but for the
/// start itself: the button whose click starts a level sounds after the start, in the same frame.
std::vector<json> AfterTheEnd(const std::vector<json>& lines, const json& end, bool* anotherLevel) {
    std::vector<json> after;
    *anotherLevel = false;
    size_t i = 0;
    while (i < lines.size() && lines[i] != end) ++i;
    json startFrame;
    for (; i < lines.size(); ++i) {
        if (*anotherLevel && lines[i]["frame"] != startFrame) break;
        if (lines[i]["event"] == "level_start") {
            if (*anotherLevel) break;
            *anotherLevel = true;
            startFrame = lines[i]["frame"];
            continue;
        }
        after.push_back(lines[i]);
    }
    return after;
}

int Heard(const std::vector<json>& lines, const std::string& clip) {
    int count = 0;
    for (const json& line : lines) count += line["event"] == "sound" && line["clip"] == clip ? 1 : 0;
    return count;
}

struct TraceCase {
    const char* what;
    std::string session;
    const char* mode;
};

void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.what; }

/// Consent given, every level of world 1 open, in the given mode (version 1: hearts, 0: stars).
std::string OpenWorld(int version) {
    std::string session = menu_test::Session({{12, {}}});
    const std::string heartVersion = "\"version\":1";
    session.replace(session.find(heartVersion), heartVersion.size(), "\"version\":" + std::to_string(version));
    return session;
}

class RunTraceTest : public ::testing::TestWithParam<TraceCase> {
protected:
    void SetUp() override {
        config.session = GetParam().session;
        config.autoplay = true;
        config.levels = "1-1,1-2,1-3";
        config.autoplayNoise = 0.35;
        config.seed = 11;
        config.traceFile = (traceDir.path() / "trace.jsonl").string();
        config.reportFile = (traceDir.path() / "report.json").string();
        game = std::make_unique<testing_support::GameHarness>(config);
        ASSERT_TRUE(game->Until([&] { return game->runner().bot()->finished(); }, 3600.0));
    }
    void TearDown() override {
        game.reset();
        game::App::ResetRegistry();
    }

    testing_support::TempDirectory traceDir;
    testing_support::GameHarness::Config config;
    std::unique_ptr<testing_support::GameHarness> game;
};

TEST_P(RunTraceTest, EveryAttemptOfTheReportIsInTheTraceAndItsPointsAddUp) {
    // The trace and the report are complete once the game has quit; its definitions stay for the
    // queues, the fall sounds and the heart bonus.
    const std::shared_ptr<game::Definitions> definitions = game::App::definitions;
    ASSERT_TRUE(definitions);
    game.reset();
    game::App::definitions = definitions;
    const std::vector<json> lines = ReadLines(config.traceFile);
    std::ifstream reportFile(config.reportFile);
    const json report = json::parse(reportFile);
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(report.size(), 3u);

    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_GE(lines[i]["t"].get<double>(), lines[i - 1]["t"].get<double>()) << "line " << i;
        EXPECT_GE(lines[i]["frame"].get<long>(), lines[i - 1]["frame"].get<long>()) << "line " << i;
    }
    // At 60 frames a second, game time is the frame count over 60 while nothing is paused.
    EXPECT_NEAR(lines.back()["t"].get<double>(), lines.back()["frame"].get<double>() / 60.0, 0.05);

    const auto& cargos = definitions->cargoDefinitions.cargoDefinitions;

    const std::vector<TracedAttempt> attempts = SplitAttempts(lines);
    ASSERT_EQ(attempts.size(), report.size());
    int losses = 0;
    for (size_t a = 0; a < attempts.size(); ++a) {
        SCOPED_TRACE("attempt " + std::to_string(a));
        const TracedAttempt& attempt = attempts[a];
        const json& reported = report[a];
        const int world = reported["world"], level = reported["level"];
        EXPECT_EQ(attempt.start["world"], world);
        EXPECT_EQ(attempt.start["level"], level);
        EXPECT_EQ(attempt.start["mode"], GetParam().mode);
        EXPECT_EQ(reported["mode"], GetParam().mode);
        for (const char* field : {"world", "level", "stars", "failReason", "hearts"}) EXPECT_EQ(attempt.end[field], reported[field]) << field;
        EXPECT_NEAR(attempt.end["score"].get<double>(), reported["score"].get<double>(), 1e-4);
        EXPECT_EQ(attempt.after["name"], reported["failReason"] == -1 ? "WinPopup" : "FailPopup");

        const game::LevelDefinition& definition =
            definitions->worldDefinitions.worldDefinitions.at(world).levels.at(size_t(level));
        const std::vector<json> releases = Of(attempt.events, "release");
        for (size_t r = 0; r < releases.size(); ++r) {
            EXPECT_EQ(releases[r]["piece"], r);
            EXPECT_EQ(releases[r]["cargo"], definition.cargoStack.at(r));
            EXPECT_TRUE(HeardInFrame(attempt.events, "cargoRelease", releases[r]["frame"])) << "release " << r;
        }
        const int failReason = reported["failReason"];
        // The ship sails off only once the queue is used up.
        if (failReason == -1 || failReason == 0) {
            EXPECT_EQ(releases.size(), definition.cargoStack.size());
        }

        // Points: each landing's and nice stack's gain, the score a loss leaves, then the heart bonus.
        std::map<int, int> landings, lost;
        float running = 0.0f;
        int hearts = definition.hearts;
        for (const json& line : attempt.events) {
            const std::string event = line["event"];
            if (event == "land") {
                const int piece = line["piece"];
                EXPECT_LT(piece, static_cast<int>(releases.size())) << "a landing before its release";
                EXPECT_EQ(++landings[piece], 1) << "piece " << piece << " landed twice";
                EXPECT_EQ(line["cargo"], definition.cargoStack.at(size_t(piece)));
                EXPECT_TRUE(HeardInFrame(attempt.events, cargos.at(line["cargo"]).FallSound, line["frame"]));
                running += line["score"].get<float>();
            } else if (event == "nice_stack") {
                EXPECT_EQ(landings.count(line["piece"].get<int>()), 1u) << "a nice stack of a piece that has not landed";
                EXPECT_TRUE(HeardInFrame(attempt.events, "niceStack", line["frame"])) << "nice stack of piece " << line["piece"];
                running += line["reward"].get<float>();
            } else if (event == "lost") {
                EXPECT_EQ(++lost[line["piece"].get<int>()], 1) << "a piece lost twice";
                running = line["score"].get<float>();
                hearts = line["hearts"];
                ++losses;
            }
        }
        EXPECT_EQ(hearts, reported["hearts"]);
        // The result is heard as its popup opens; each star of a win chimes as the bar reaches it;
        // the bot goes on to the next level by a button, which clicks.
        bool anotherLevel = false;
        const std::vector<json> after = AfterTheEnd(lines, attempt.end, &anotherLevel);
        const bool won = failReason == -1;
        EXPECT_TRUE(HeardInFrame(after, won ? "levelWin" : "levelFail", attempt.after["frame"]));
        EXPECT_EQ(Heard(after, won ? "levelFail" : "levelWin"), 0);
        if (won && anotherLevel) {
            EXPECT_EQ(Heard(after, "starChime"), reported["stars"].get<int>());
        }
        if (anotherLevel) {
            EXPECT_GE(Heard(after, "uiClick"), 1);
        }
        if (failReason == -1 || failReason == 0) {
            const auto [maxScore, scorePerHeart] = game::LevelHelper::MaxScorePerLevel(world, level);
            const float expected = std::min(maxScore, running + static_cast<float>(game::LevelHelper::HeartBonus(scorePerHeart, hearts)));
            EXPECT_NEAR(reported["score"].get<double>(), expected, 1e-3);
        } else {
            EXPECT_EQ(reported["score"].get<double>(), 0.0);
        }
    }
    // The timing noise of these runs drops pieces into the water: the losses' lines are checked too.
    EXPECT_GT(losses, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunTraceTest,
                         ::testing::Values(TraceCase{"hearts", OpenWorld(1), "hearts"}, TraceCase{"stars", OpenWorld(0), "stars"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(RunTraceOptionTest, TheSameSeedAndNoisePlayTheSameRunAndAnotherSeedAnother) {
    auto releaseFrames = [](uint64_t seed, double noise) {
        testing_support::TempDirectory dir;
        testing_support::GameHarness::Config config;
        config.session = OpenWorld(1);
        config.autoplay = true;
        config.levels = "1-1";
        config.autoplayNoise = noise;
        config.seed = seed;
        config.traceFile = (dir.path() / "trace.jsonl").string();
        {
            testing_support::GameHarness game(config);
            EXPECT_TRUE(game.Until([&] { return game.runner().bot()->finished(); }, 1200.0));
        }
        std::vector<long> frames;
        for (const json& line : Of(ReadLines(config.traceFile), "release")) frames.push_back(line["frame"]);
        return frames;
    };
    const std::vector<long> noisy = releaseFrames(5, 0.2);
    ASSERT_FALSE(noisy.empty());
    EXPECT_EQ(releaseFrames(5, 0.2), noisy);
    EXPECT_NE(releaseFrames(6, 0.2), noisy);
    EXPECT_NE(releaseFrames(5, 0.0), noisy);
}

}  // namespace
}  // namespace game_test
