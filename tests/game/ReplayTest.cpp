// --record and --replay: a recorded bot campaign played back gives the same report and session.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/app/RunRecorder.h"
#include "game/app/RunReplayer.h"
#include "tests/support/TempDirectory.h"

namespace game_test {
namespace {

/// Files of one run.
struct RunFiles {
    std::string report;
    std::string session;
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        game::App::ResetRegistry();
        engine::Log::SetEcho(true);
    }

    static RunFiles Run(game::GameOptions options, const std::filesystem::path& dataDir) {
        options.headless = true;
        options.dataDir = dataDir.string();
        options.resourceDir = QS_RESOURCE_DIR;
        options.reportFile = (dataDir / "report.json").string();
        {
            game::GameRunner runner(options);
            runner.Boot();
            EXPECT_EQ(runner.Run(), 0);
        }
        game::App::ResetRegistry();
        return {engine::FileSystem::ReadFile(dataDir / "report.json").value_or("<none>"),
                engine::FileSystem::ReadFile(dataDir / "playerSession.json").value_or("<none>")};
    }

    /// Press events in a recording.
    static int Presses(const std::filesystem::path& recording) {
        std::ifstream in(recording);
        std::string line;
        std::getline(in, line);
        int presses = 0;
        while (std::getline(in, line)) {
            const nlohmann::json frame = nlohmann::json::parse(line);
            if (frame.contains("e"))
                for (const auto& event : frame["e"])
                    presses += event[0] == static_cast<int>(engine::InputEvent::Type::PointerDown) ? 1 : 0;
        }
        return presses;
    }

    testing_support::TempDirectory directory;
};

TEST_F(ReplayTest, EachRepeatedRoundStartsAsANewPlayer) {
    game::GameOptions options;
    options.autoplay = true;
    options.repeat = 2;
    options.maxLevels = 1;
    const RunFiles run = Run(options, directory.path());
    const nlohmann::json report = nlohmann::json::parse(run.report);
    ASSERT_EQ(report.size(), 2u);
    for (const auto& attempt : report) EXPECT_EQ(attempt["level"], 0) << "each round begins at the first level";
    // The second round's account is new: its achievements count that round's one win only.
    const nlohmann::json ids = nlohmann::json::parse(
        engine::FileSystem::ReadFile(std::filesystem::path(QS_RESOURCE_DIR) / "config" / "game_services.json").value());
    const nlohmann::json achievements = nlohmann::json::parse(
        engine::FileSystem::ReadFile(directory.path() / "cloud" / "achievements.json").value_or("{}"));
    EXPECT_EQ(achievements[ids["achievement_50_levels_done"].get<std::string>()]["steps"], 1);
    EXPECT_NE(run.session.find("\"stars\":3"), std::string::npos) << run.session;
}

TEST_F(ReplayTest, ARecordedBotCampaignOfThreeLevelsReplaysToTheSameReportAndSession) {
    const std::filesystem::path recording = directory.path() / "run.qsrun";
    game::GameOptions recorded;
    recorded.autoplay = true;
    recorded.maxLevels = 3;
    recorded.seed = 77;
    recorded.recordFile = recording.string();
    const RunFiles original = Run(recorded, directory.path() / "recorded");

    game::GameOptions replay;
    replay.replayFile = recording.string();
    const RunFiles replayed = Run(replay, directory.path() / "replayed");

    ASSERT_NE(original.report, "<none>");
    EXPECT_EQ(nlohmann::json::parse(original.report).size(), 3u) << original.report;
    EXPECT_GT(Presses(recording), 3) << "the bot's presses are in the recording";
    EXPECT_EQ(replayed.report, original.report);
    EXPECT_EQ(replayed.session, original.session);
}

TEST_F(ReplayTest, ARecordingStartsFromTheFilesTheRecordedRunStartedFrom) {
    const std::filesystem::path recorded = directory.path() / "recorded";
    std::filesystem::create_directories(recorded);
    std::ofstream(recorded / "settings.json") << R"({"music": 0})";
    game::GameOptions options;
    options.seed = 5;
    const nlohmann::json header = game::RunRecorder::Header(options, recorded);
    EXPECT_EQ(header["seed"], 5);
    EXPECT_EQ(header["settings"], R"({"music": 0})");
    EXPECT_TRUE(header["session"].is_null());

    const std::filesystem::path file = directory.path() / "run.qsrun";
    std::ofstream(file) << header.dump() << "\n" << R"({"f":0,"dt":0.5,"rt":0.5})" << "\n";
    const std::filesystem::path replayed = directory.path() / "replayed";
    std::filesystem::create_directories(replayed);
    std::ofstream(replayed / "playerSession.json") << "{}";
    game::RunReplayer(file).PrepareDataDirectory(replayed);
    EXPECT_EQ(engine::FileSystem::ReadFile(replayed / "settings.json").value_or(""), R"({"music": 0})");
    EXPECT_FALSE(std::filesystem::exists(replayed / "playerSession.json")) << "the recorded run had none";
}

TEST_F(ReplayTest, EventsRoundTripExactly) {
    engine::InputEvent event;
    event.type = engine::InputEvent::Type::TouchMove;
    event.position = engine::Vec2(270.123456f, 431.999f);
    event.fingerId = 2;
    event.key = engine::Key::Back;
    const nlohmann::json written = nlohmann::json::parse(game::RunRecorder::EventJson(event).dump());
    const engine::InputEvent read = game::RunRecorder::EventFrom(written);
    EXPECT_EQ(read.type, event.type);
    EXPECT_EQ(read.position.x, event.position.x);
    EXPECT_EQ(read.position.y, event.position.y);
    EXPECT_EQ(read.fingerId, 2);
    EXPECT_EQ(read.key, engine::Key::Back);
    EXPECT_THROW(game::RunRecorder::EventFrom(nlohmann::json::array({99, 0, 0, 0, 0, 0})), std::runtime_error);
}

TEST_F(ReplayTest, ARecordingCutOffByAKilledRunEndsAtItsLastWholeFrame) {
    const std::filesystem::path file = directory.path() / "run.qsrun";
    const nlohmann::json header = game::RunRecorder::Header(game::GameOptions{}, directory.path());
    std::ofstream(file) << header.dump() << "\n"
                        << R"({"f":0,"dt":0.016,"rt":0.016})" << "\n"
                        << R"({"f":1,"dt":0.016,"rt":0.032,"e":[[0,1,2,0,0,0]]})" << "\n"
                        << R"({"f":2,"dt":0.0)";
    EXPECT_EQ(game::RunReplayer(file).frameCount(), 2u);

    std::ofstream(file) << header.dump() << "\n" << R"({"f":0,"dt":0.016})" << "\n" << R"({"f":1,"dt":0.016,"rt":0})" << "\n";
    EXPECT_THROW(game::RunReplayer{file}, std::runtime_error) << "a frame without its real time";
}

}  // namespace
}  // namespace game_test
