// The game binary as a shell user starts it: what the command line refuses, the exit codes and the
// folders a bot run writes to.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDirectory.h"

namespace {

// How one run ended. The -1 stands only until RunGame fills it in, and none of its exit codes is
// negative.
struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

/// Runs the game binary with `arguments` and the test's environment changed by `environment` (an
/// empty value unsets the variable); waits for it to end.
Outcome RunGame(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment = {}) {
    testing_support::TempDirectory logFolder;
    // The output goes to a file, not a pipe: a pipe nobody reads would fill up and block the child
    // while the parent sits in waitpid.
    const std::filesystem::path log = logFolder.path() / "output.txt";
    std::vector<std::string> all = {QS_BINARY, "--resources", QS_RESOURCE_DIR};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Changed after the fork, so only the child's copy of the environment is touched and the
        // next test starts from the original one.
        for (const auto& [name, value] : environment) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        // stderr becomes a duplicate of stdout's descriptor, so both share one file offset and
        // append to the log instead of overwriting each other. _exit leaves without running the
        // exit handlers inherited from the test process.
        if (!std::freopen(log.c_str(), "w", stdout) || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) ::_exit(126);
        std::vector<char*> argv;
        // The pointers borrow the strings in `all`, which has to stay unchanged until execv. execv
        // wants a null pointer at the end and returns only on failure, hence the 127 after it.
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome outcome;
    // A death by signal is reported the way a shell does it: SIGABRT (6) gives 134, which cannot
    // be mistaken for the 0, 1 or 64 the tests expect.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    outcome.output = text.str();
    return outcome;
}

// A file that cannot be opened reads as an empty string. For a report that still fails the test,
// as the JSON parser throws on empty input.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

}  // namespace

TEST(CommandLine, RefusalsExitWithTheUsageCodeAndSayWhy) {
    testing_support::TempDirectory data;
    // `says` is both the text searched for in the output and the label of a failed exit code.
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    // The level lists cover an unknown world behind a listed 1-1, and an unknown level in a known
    // world: one bad entry refuses the whole run.
    const Case cases[] = {
        {{"--headless", "--screenshot", (data.path() / "never.png").string()}, 64, "--screenshot needs the window"},
        {{"--headless", "--autoplay", "--data-dir", data.str(), "--levels", "1-1,9-1"}, 64, "the game has no level 9-1"},
        {{"--headless", "--autoplay", "--data-dir", data.str(), "--levels", "1-13"}, 64, "the game has no level 1-13"},
        {{"--headless", "--unlock"}, 64, "--unlock needs --levels"},
        {{"--headless", "--max-levels", "-2"}, 64, "--max-levels"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunGame(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.says << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "never.png"));
}

TEST(CommandLine, HelpNeedsNoDisplayAndNamesTheBotsThrowawayFolder) {
    // Empty values unset both variables, so neither an X11 nor a Wayland display can be found
    // through them.
    const Outcome outcome = RunGame({"--help"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // The last entry is no option but a word the help text has to contain.
    for (const char* option : {"--data-dir", "--autoplay", "--levels", "--unlock", "--debug", "throwaway"})
        EXPECT_NE(outcome.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, LockedListedLevelsOnAFreshSaveAreNamedAndFailTheRun) {
    testing_support::TempDirectory data;
    const Outcome outcome =
        RunGame({"--headless", "--autoplay", "--data-dir", data.str(), "--levels", "1-3", "--report", (data.path() / "r.json").string()});
    // 1, not the usage code 64: the arguments are well formed, and it is the save that keeps the
    // level from being played.
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("1-3 is locked on this save"), std::string::npos) << outcome.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(data.path() / "r.json")), nlohmann::json::array());
}

TEST(CommandLine, UnlockOpensTheListedLevelForTheBot) {
    testing_support::TempDirectory data;
    const auto report = data.path() / "r.json";
    const Outcome outcome = RunGame(
        {"--headless", "--autoplay", "--data-dir", data.str(), "--levels", "1-3", "--unlock", "--max-levels", "1", "--report", report.string()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    const nlohmann::json attempts = nlohmann::json::parse(ReadFile(report));
    // Without this an empty report would pass, since the loop below would check nothing.
    ASSERT_FALSE(attempts.empty()) << outcome.output;
    for (const nlohmann::json& attempt : attempts) {  // a failed try is replayed
        // The report counts from 0 where the command line counts from 1, so 1-3 is world 0, level
        // 2.
        EXPECT_EQ(attempt["world"], 0);
        EXPECT_EQ(attempt["level"], 2);
    }
}

TEST(CommandLine, MaxLevelsZeroPlaysNothing) {
    testing_support::TempDirectory data;
    const auto report = data.path() / "r.json";
    const Outcome outcome =
        RunGame({"--headless", "--autoplay", "--data-dir", data.str(), "--max-levels", "0", "--report", report.string()});
    // Playing nothing on request is a success, unlike the locked level above, though both reports
    // are an empty array.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(report)), nlohmann::json::array());
}

TEST(CommandLine, ABotRunWithoutADataFolderLeavesThePlayersOwnAloneAndCleansUp) {
    testing_support::TempDirectory home;
    testing_support::TempDirectory temporary;
    // TMPDIR changes for the child alone. RunGame makes its own log folder in the parent, so
    // `temporary` holds only what the game puts there.
    const Outcome outcome =
        RunGame({"--headless", "--autoplay", "--max-levels", "0"},
                {{"HOME", home.str()}, {"XDG_DATA_HOME", (home.path() / "data").string()}, {"TMPDIR", temporary.str()}});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // Shows that a throwaway folder was really used; otherwise the empty `temporary` below would
    // prove no cleanup.
    EXPECT_NE(outcome.output.find("throwaway data folder"), std::string::npos) << outcome.output;
    // The bot agreed to the consent, which is saved at once: into the throwaway folder, not the player's.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "data" / "QuayStack" / "playerSession.json"));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the throwaway folder is removed at the end";
}

TEST(CommandLine, AScreenshotNeverTakenFailsTheRun) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::TempDirectory data;
    const auto shot = data.path() / "late.png";
    // The leak checker's stop-the-world tracer can crash on the GL driver's exiting threads and turn a
    // clean exit into an abort; this windowed run checks the exit code, the headless runs check leaks.
    const Outcome outcome = RunGame({"--autoplay", "--max-levels", "0", "--data-dir", data.str(), "--screenshot", shot.string(),
                                     "--screenshot-at", "3600"},
                                    {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    // Comes before the exit code check, so that a machine where the window cannot open skips the
    // test instead of failing it.
    if (outcome.output.find("cannot open the game window") != std::string::npos) GTEST_SKIP() << "no window";
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("no screenshot was taken"), std::string::npos) << outcome.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}
