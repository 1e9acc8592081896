// --record and --replay: a recorded bot campaign played back gives the same report and session.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/app/App.h"
#include "game/app/ExitCodes.h"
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

// Plays whole games in a temporary folder. The registry is static and would carry state into the
// next test, so TearDown clears it even when a test ends early.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override {
        game::App::ResetRegistry();
        engine::Log::SetEcho(true);
    }

    // Plays one headless game in dataDir and returns the text of its report and session. The
    // options are taken by value, so the caller's copy keeps its own paths.
    static RunFiles Run(game::GameOptions options, const std::filesystem::path& dataDir) {
        options.headless = true;
        options.dataDir = dataDir.string();
        options.resourceDir = QS_RESOURCE_DIR;
        options.reportFile = (dataDir / "report.json").string();
        {
            // The inner block destroys the runner before the registry is reset and the files are
            // read.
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
        // The first line is the header, not a frame, and is skipped.
        std::getline(in, line);
        int presses = 0;
        while (std::getline(in, line)) {
            const nlohmann::json frame = nlohmann::json::parse(line);
            // Lines without input have no "e" key, and neither does the closing "end" line, so
            // both add nothing. In an event the type number comes first.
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
    // The limit counts for each round: two rounds of one level give two entries in the report.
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
    // The achievements file is keyed by service ids, so the name is first turned into its id
    // through the config file.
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

    // Only the recording is named here: the seed, the level limit and the bot's presses have to
    // come from it. A separate data folder keeps the first run's session from helping the second.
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
    // The header holds the settings file as one string with its exact text, not as nested JSON; a
    // file that does not exist is recorded as null.
    EXPECT_EQ(header["settings"], R"({"music": 0})");
    EXPECT_TRUE(header["session"].is_null());

    const std::filesystem::path file = directory.path() / "run.qsrun";
    std::ofstream(file) << header.dump() << "\n" << R"({"f":0,"dt":0.5,"rt":0.5})" << "\n";
    const std::filesystem::path replayed = directory.path() / "replayed";
    std::filesystem::create_directories(replayed);
    // This leftover session must be deleted by PrepareDataDirectory, because the header records
    // none; keeping it would start the replay from another state.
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
    // The event goes through dump and parse, so the check includes its text form. The coordinates
    // are compared exactly below, which needs enough digits written to restore the same float.
    const nlohmann::json written = nlohmann::json::parse(game::RunRecorder::EventJson(event).dump());
    const engine::InputEvent read = game::RunRecorder::EventFrom(written);
    EXPECT_EQ(read.type, event.type);
    EXPECT_EQ(read.position.x, event.position.x);
    EXPECT_EQ(read.position.y, event.position.y);
    EXPECT_EQ(read.fingerId, 2);
    EXPECT_EQ(read.key, engine::Key::Back);
    // An unknown type number must throw, not be cast to an event type that does not exist.
    EXPECT_THROW(game::RunRecorder::EventFrom(nlohmann::json::array({99, 0, 0, 0, 0, 0})), std::runtime_error);
}

TEST_F(ReplayTest, ARecordingCutOffByAKilledRunEndsAtItsLastWholeFrame) {
    const std::filesystem::path file = directory.path() / "run.qsrun";
    const nlohmann::json header = game::RunRecorder::Header(game::GameOptions{}, directory.path());
    // Two frames are whole and the third line breaks off before its closing brace, so the count is
    // 2.
    std::ofstream(file) << header.dump() << "\n"
                        << R"({"f":0,"dt":0.016,"rt":0.016})" << "\n"
                        << R"({"f":1,"dt":0.016,"rt":0.032,"e":[[0,1,2,0,0,0]]})" << "\n"
                        << R"({"f":2,"dt":0.0)";
    EXPECT_EQ(game::RunReplayer(file).frameCount(), 2u);

    // A frame that is complete JSON but lacks "rt" is different from a cut-off line: it is
    // refused, even with a good frame after it.
    std::ofstream(file) << header.dump() << "\n" << R"({"f":0,"dt":0.016})" << "\n" << R"({"f":1,"dt":0.016,"rt":0})" << "\n";
    EXPECT_THROW(game::RunReplayer{file}, std::runtime_error) << "a frame without its real time";
}

struct BadFrameCase {
    const char* name;
    std::string frame;  // frame 1; frame 0 is a plain one
};

class BadRecordingTest : public ReplayTest, public ::testing::WithParamInterface<BadFrameCase> {};

TEST_P(BadRecordingTest, IsRefusedWithAMessageNamingTheFrame) {
    const nlohmann::json header = game::RunRecorder::Header(game::GameOptions{}, directory.path());
    std::istringstream in(header.dump() + "\n" + R"({"f":0,"dt":0.016,"rt":0.016})" + "\n" + GetParam().frame + "\n" +
                          R"({"f":2,"dt":0.016,"rt":0.048})" + "\n");
    try {
        game::RunReplayer replayer(in, "run.qsrun");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
        // The library's own JSON exceptions are not derived from std::runtime_error, so errors
        // such as a text in place of a number must reach this handler already converted, with
        // file, line and frame in front.
        EXPECT_NE(std::string(error.what()).find("run.qsrun:3: frame 1: "), std::string::npos) << error.what();
    }
}

// Each row breaks one rule and keeps the rest of the frame valid. Some values are readable numbers
// that only a range check can catch: 1e30 fits a double but is no usable time step, and 1e300 fits
// a double but not a float. The press at x 541 needs the default screen in the header to be
// narrower than that.
INSTANTIATE_TEST_SUITE_P(
    Frames, BadRecordingTest,
    ::testing::Values(BadFrameCase{"NegativeTimeStep", R"({"f":1,"dt":-0.016,"rt":0.032})"},
                      BadFrameCase{"HugeTimeStep", R"({"f":1,"dt":1e30,"rt":0.032})"},
                      BadFrameCase{"TimeStepAboveTheCap", R"({"f":1,"dt":2.5,"rt":0.032})"},
                      BadFrameCase{"TimeStepBeyondADouble", R"({"f":1,"dt":1e400,"rt":0.032})"},
                      BadFrameCase{"TimeStepAsText", R"({"f":1,"dt":"0.016","rt":0.032})"},
                      BadFrameCase{"FrameNumberAsText", R"({"f":"1","dt":0.016,"rt":0.032})"},
                      BadFrameCase{"ZeroScreen", R"({"f":1,"dt":0.016,"rt":0.032,"screen":[0,960]})"},
                      BadFrameCase{"HugeScreen", R"({"f":1,"dt":0.016,"rt":0.032,"screen":[540,9999999999]})"},
                      BadFrameCase{"PressOutsideTheScreen", R"({"f":1,"dt":0.016,"rt":0.032,"e":[[0,541,10,0,0,0]]})"},
                      BadFrameCase{"PressBelowTheScreen", R"({"f":1,"dt":0.016,"rt":0.032,"e":[[0,10,-1,0,0,0]]})"},
                      BadFrameCase{"CoordinateBeyondAFloat", R"({"f":1,"dt":0.016,"rt":0.032,"e":[[0,1e300,10,0,0,0]]})"},
                      BadFrameCase{"EventFieldAsText", R"({"f":1,"dt":0.016,"rt":0.032,"e":[[0,10,10,"0",0,0]]})"},
                      BadFrameCase{"EventsNotAList", R"({"f":1,"dt":0.016,"rt":0.032,"e":7})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, AHeaderOfTheWrongShapeIsRefusedNamingTheHeader) {
    nlohmann::json header = game::RunRecorder::Header(game::GameOptions{}, directory.path());
    for (const auto& [key, value] : std::vector<std::pair<const char*, nlohmann::json>>{
             {"seed", "7"}, {"fps", 0}, {"screen", {0, 960}}, {"autoplay", 1}, {"quaystackRun", "1"}, {"repeat", 0}}) {
        SCOPED_TRACE(key);
        // Each round changes a fresh copy, so exactly one field is wrong and the error cannot come
        // from an earlier round.
        nlohmann::json broken = header;
        broken[key] = value;
        std::istringstream in(broken.dump() + "\n");
        try {
            game::RunReplayer replayer(in, "run.qsrun");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("run.qsrun:1: "), std::string::npos) << error.what();
        }
    }
}

/// A headless run of the game; returns its exit code.
int RunGame(game::GameOptions options) {
    options.headless = true;
    options.resourceDir = QS_RESOURCE_DIR;
    int code = -1;
    {
        game::GameRunner runner(options);
        runner.Boot();
        code = runner.Run();
    }
    game::App::ResetRegistry();
    return code;
}

TEST_F(ReplayTest, AReplayKnowsWhetherItReachedWhatTheRecordedRunReached) {
    game::GameOptions recording;
    recording.dataDir = (directory.path() / "recorded").string();
    recording.recordFile = (directory.path() / "run.qsrun").string();
    recording.autoplay = true;
    // This run is limited by its number of frames, not by levels won.
    recording.frames = 900;
    ASSERT_EQ(RunGame(recording), 0);
    const std::string file = engine::FileSystem::ReadFile(recording.recordFile).value_or("");
    // The last match is the start of the closing line. The same offset is used twice below: to
    // parse that line, and to cut the file just before it.
    const size_t endLine = file.rfind("{\"end\":");
    ASSERT_NE(endLine, std::string::npos) << "the recording ends with what the run reached";

    game::GameOptions replay;
    replay.replayFile = recording.recordFile;
    replay.dataDir = (directory.path() / "replayed").string();
    EXPECT_EQ(RunGame(replay), 0) << "the same outcome";

    // The recorded run said it reached a session this replay cannot reach.
    nlohmann::json end = nlohmann::json::parse(file.substr(endLine));
    // The frames stay as they were and only the claimed result changes, so the replay plays the
    // same game and differs at the final comparison.
    end["end"]["session"] = R"({"privacyPolicyAgreed":true,"progress":{},"version":1})";
    std::ofstream(recording.recordFile, std::ios::trunc) << file.substr(0, endLine) << end.dump() << "\n";
    EXPECT_EQ(RunGame(replay), game::exit_codes::kReplayDiffers);

    // Cut off before its end: played as far as it goes, and said so.
    std::ofstream(recording.recordFile, std::ios::trunc) << file.substr(0, endLine);
    // The log is emptied first, so the message found below can only come from this replay.
    engine::Log::Clear();
    // With no closing line there is no result to compare, so the code is 0 and only the log tells
    // of the cut.
    EXPECT_EQ(RunGame(replay), 0);
    EXPECT_TRUE(engine::Log::Contains("cut off"));
}

TEST_F(ReplayTest, AReplayWithoutADataFolderPlaysInAFreshPrivateOneAndRemovesIt) {
    game::GameOptions recording;
    recording.dataDir = (directory.path() / "recorded").string();
    recording.recordFile = (directory.path() / "run.qsrun").string();
    recording.frames = 30;
    ASSERT_EQ(RunGame(recording), 0);

    game::GameOptions replay;
    replay.replayFile = recording.recordFile;
    replay.resourceDir = QS_RESOURCE_DIR;
    std::filesystem::path used;
    {
        game::GameRunner runner(replay);
        // The folder is chosen and created by the constructor, so its path can be read before
        // Boot(). It is copied because the runner is gone when the path is checked again.
        used = runner.options().dataDir;
        EXPECT_NE(used.filename().string(), "quaystack-replay-" + std::to_string(::getpid())) << "not a guessable name";
        struct stat info {};
        ASSERT_EQ(::stat(used.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions; 0700 lets only the owner
        // read, write or enter the folder.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        runner.Boot();
        EXPECT_EQ(runner.Run(), 0);
    }
    game::App::ResetRegistry();
    // The check stands outside the block because the runner must be destroyed before the folder is
    // expected to be gone.
    EXPECT_FALSE(std::filesystem::exists(used));
}

}  // namespace
}  // namespace game_test
