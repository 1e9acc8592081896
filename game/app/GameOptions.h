#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// Everything the command line can set (docs/cli.md lists them).
struct GameOptions {
    bool headless = false;
    std::string dataDir;     // empty: the platform's preference folder
    std::string cloudDir;    // empty: <data>/cloud
    std::string resourceDir; // empty: "resources" beside the binary
    int64_t frames = -1;     // headless: frames to run, -1 until the game quits
    int fps = 60;
    uint64_t seed = 20261223;
    int windowWidth = 540;
    int windowHeight = 960;
    bool uncapped = false;
    /// Windowed, real time follows the frames as it does headless (not on the command line: a
    /// benchmark that plays faster or slower than the wall clock and wants the same play each run).
    bool realTimeFollowsFrames = false;
    std::string screenshotFile;
    double screenshotAt = 0.0;
    bool autoplay = false;
    int maxLevels = -1;
    std::string levels;      // "all" or "W-L,W-L,..." (one-based)
    bool unlock = false;     // bot: unlock the listed levels before playing them
    std::string reportFile;
    /// Bot: standard deviation of its press timing, game seconds; 0 presses at the aimed moment.
    double autoplayNoise = 0.0;
    std::string traceFile;
    std::string recordFile;
    std::string replayFile;
    int repeat = 1;
    std::string gsUser;
    bool gsOffline = false;
    std::string adsResult = "finished";
    bool debug = false;      // the frame-time overlay, its button and the sandbox level
    bool showHelp = false;
    std::string helpText;
};

/// Parses the command line. Throws std::invalid_argument with a message naming the bad option.
GameOptions ParseGameOptions(int argc, const char* const* argv);

/// A game binary's command line: the options to run with; or, for --help (printed on stdout) or a
/// bad option (its message on stderr), none, and `exitCode` the process ends with (0 or
/// exit_codes::kBadCommandLine).
std::optional<GameOptions> ReadCommandLine(int argc, const char* const* argv, int& exitCode);

}  // namespace game
