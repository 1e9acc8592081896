// The game binary as a shell or a player's desktop runs it: quit signals, exit codes, and files
// that start-up refuses by name.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/services/FileSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

namespace game_test {
namespace {

/// A generous bound for the game to reach a state: a hung game, not a slow one.
constexpr std::chrono::minutes kHungGame{2};

/// The game binary started with `arguments` (after the binary), its output into `log`.
class GameProcess : public testing_support::ChildProcess {
public:
    // WithBinary runs before the base class is constructed, which works only because it is static
    // and touches no member.
    GameProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log)
        : ChildProcess(WithBinary(arguments), log) {}

    bool WaitFor(const std::function<bool()>& condition) { return WaitWhileRunning(condition, kHungGame); }
    // Hands back the raw wait status, so callers must test WIFEXITED before they read WEXITSTATUS.
    // An empty result means the game was still running when the bound ran out.
    std::optional<int> Exit() { return WaitForExit(kHungGame); }

private:
    // Puts the binary in front of the arguments: {"--headless"} becomes {QS_BINARY, "--headless"}.
    static std::vector<std::string> WithBinary(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{QS_BINARY};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    }
};

// A file that cannot be read gives an empty string, so a search in it fails as an ordinary
// expectation and a failure message can still be built from it.
std::string Text(const std::filesystem::path& file) { return engine::FileSystem::ReadFile(file).value_or(""); }

class GameBinaryTest : public ::testing::Test {
protected:
    std::filesystem::path Data() const { return directory.path() / "data"; }
    std::filesystem::path Log() const { return directory.path() / "game.log"; }
    // The fixture outlives the test body, so a GameProcess local to the body is destroyed before
    // the directory that holds its log and data.
    testing_support::TempDirectory directory;
};

class QuitSignalTest : public GameBinaryTest, public ::testing::WithParamInterface<int> {};

// The arguments carry no --frames limit, so the signal is what has to end this run.
TEST_P(QuitSignalTest, EndsAnEndlessHeadlessRunThroughTheNormalQuitWithItsSave) {
    const int signal = GetParam();
    GameProcess game({"--headless", "--autoplay", "--data-dir", Data().string(), "--resources", QS_RESOURCE_DIR}, Log());
    // The bot accepts the consent, which saves: from then on the game is in its frame loop.
    ASSERT_TRUE(game.WaitFor([&] { return std::filesystem::exists(Data() / "playerSession.json"); })) << Text(Log());
    game.Signal(signal);
    const std::optional<int> status = game.Exit();
    ASSERT_TRUE(status) << "the game did not end";
    // A process that dies of the signal's default action has no exit code. This check keeps that
    // case apart from a normal exit before the code is read.
    ASSERT_TRUE(WIFEXITED(*status)) << "killed by the signal instead of quitting: " << Text(Log());
    // Follows the shell convention for signals: SIGINT (2) gives 130 and SIGTERM (15) gives 143.
    EXPECT_EQ(WEXITSTATUS(*status), 128 + signal);
    EXPECT_NE(Text(Log()).find("Quit on signal " + std::to_string(signal) + " after the normal quit"), std::string::npos);
    // With start position 0, rfind can match only at the very beginning, so this is a starts-with
    // test. A missing save reads as empty and fails it.
    EXPECT_EQ(Text(Data() / "playerSession.json").rfind(R"({"privacyPolicyAgreed":true,)", 0), 0u);
}

// The names must differ within the suite. Another signal added to the values would also be called
// "Terminate" here, so it needs its own branch.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? std::string("Interrupt") : std::string("Terminate"); });

TEST_F(GameBinaryTest, ARunThatCouldNotSaveItsProgressExitsNonZero) {
    // A directory stands where the save file belongs. Because it has a child, neither a rename
    // over it nor a plain, non-recursive remove can clear the way.
    std::filesystem::create_directories(Data() / "playerSession.json" / "in-the-way");
    GameProcess game({"--headless", "--frames", "30", "--data-dir", Data().string(), "--resources", QS_RESOURCE_DIR}, Log());
    const std::optional<int> status = game.Exit();
    ASSERT_TRUE(status && WIFEXITED(*status)) << Text(Log());
    EXPECT_EQ(WEXITSTATUS(*status), 3) << Text(Log());
    // The obstacle must survive: the game may report the failed save but not delete what it found
    // there.
    EXPECT_TRUE(std::filesystem::is_directory(Data() / "playerSession.json" / "in-the-way"));
}

/// A resource folder that shares the shipped one, with copies of the folders a case breaks.
std::filesystem::path ResourceCopy(const std::filesystem::path& root) {
    // Symbolic links made from these entries keep the path as given, so a relative path would be
    // resolved from the link's own folder, not from the working directory.
    const std::filesystem::path shipped = QS_RESOURCE_DIR;
    std::filesystem::create_directories(root);
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        // These are the top folders of the files in the case list below. A case in another folder
        // must add its name here, or its write would go through the link into the shipped
        // resources.
        const bool copied = name == "Cargos" || name == "Definitions" || name == "Ports" || name == "config" || name == "Particles";
        if (copied)
            std::filesystem::copy(entry.path(), root / name, std::filesystem::copy_options::recursive);
        else
            std::filesystem::create_symlink(entry.path(), root / name);
    }
    return root;
}

struct BrokenResource {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* file;       // under the resource root
    // Takes the file's present text and returns what to write instead. A case may ignore the input
    // and supply a whole new text.
    std::function<std::string(std::string)> breakIt;
    const char* named;      // what the message names
};

class BrokenResourceTest : public GameBinaryTest, public ::testing::WithParamInterface<BrokenResource> {};

TEST_P(BrokenResourceTest, StopsStartUpWithExitTwoNamingTheFile) {
    const BrokenResource& c = GetParam();
    const std::filesystem::path root = ResourceCopy(directory.path() / "resources");
    const std::filesystem::path file = root / c.file;
    // The text has to be read before the file is removed on the next step.
    const std::string broken = c.breakIt(Text(file));
    // Removing first makes the write create a new file, so permissions carried over by the copy do
    // not matter.
    std::filesystem::remove(file);
    // The stream is a temporary that closes at the end of this statement, so the content is
    // flushed before the game starts.
    std::ofstream(file, std::ios::binary) << broken;
    GameProcess game({"--headless", "--frames", "5", "--data-dir", Data().string(), "--resources", root.string()}, Log());
    const std::optional<int> status = game.Exit();
    ASSERT_TRUE(status && WIFEXITED(*status)) << Text(Log());
    EXPECT_EQ(WEXITSTATUS(*status), 2) << Text(Log());
    EXPECT_NE(Text(Log()).find(c.named), std::string::npos) << Text(Log());
}

// A JSON object cut this way loses its closing brace and no longer parses. The division rounds
// down: 101 characters leave 50, and an empty text stays empty.
std::string CutInHalf(std::string text) { return text.substr(0, text.size() / 2); }
/// The first cargo value becomes a number beyond the range of a double.
std::string FirstNumberOverflows(std::string text) {
    const size_t value = text.find("\"Value\": ");
    // Without the marker the text comes back unbroken, and the case then fails on the exit code.
    if (value == std::string::npos) return text;
    // The marker is nine characters long, counting both quotes, the colon and the space.
    const size_t digits = value + 9;
    const size_t end = text.find_first_not_of("0123456789", digits);
    // Expects a whole number: "Value": 12, becomes "Value": 1e400, while the largest double is
    // about 1.8e308. Only the digits go, so the rest of the JSON stays valid.
    return text.replace(digits, end - digits, "1e400");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenResourceTest,
    ::testing::Values(
        BrokenResource{"OverflowingNumberInADefinitionFile", "Definitions/cargos.json", FirstNumberOverflows, "Definitions/cargos"},
        BrokenResource{"CutOffCargoPrefab", "Cargos/ContainerHeavy.prefab.json", CutInHalf, "Cargos/ContainerHeavy"},
        BrokenResource{"CutOffPrefabTheScenesName", "Cargos/ContainerMiniNested.prefab.json", CutInHalf,
                       "Cargos/ContainerMiniNested"},
        BrokenResource{"CutOffEffect", "Particles/LoseParticle.prefab.json", CutInHalf, "Particles/LoseParticle"},
        BrokenResource{"WaterMaterialWithAnOverflowingNumber", "Ports/IcyBay/WaterMat_IcyBay.json",
                       [](std::string) { return std::string(R"({"color": [1e400, 0, 0]})"); }, "WaterMat_IcyBay"},
        BrokenResource{"AppConfigNotAnObject", "config/app.json", [](std::string) { return std::string("[1, 2]"); },
                       "config/app"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
