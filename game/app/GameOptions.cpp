/*
 * Turns the command line into a checked GameOptions. ParseGameOptions declares the options, lets
 * cxxopts parse them, copies the values over the struct's defaults and throws on the first value
 * or combination it refuses. ReadCommandLine wraps it for a program's entry point, turning an
 * exception or a help request into printed text and an exit code. The order of the copying
 * matters, because some checks depend on options read before them.
 */
#include "game/app/GameOptions.h"

#include <cxxopts.hpp>
#include <cstdio>
#include <stdexcept>

#include "game/app/ExitCodes.h"

namespace game {
namespace {

// Splits at the first 'x': for "540x960" it is at index 3, so the width is read from "540" and the
// height from "960".
void ParseWindowSize(const std::string& text, GameOptions& options) {
    const size_t x = text.find('x');
    try {
        // Thrown into the handler just below, so that a missing 'x', text that is not a number and
        // a number too large for int all give the same message.
        if (x == std::string::npos) throw std::invalid_argument(text);
        options.windowWidth = std::stoi(text.substr(0, x));
        options.windowHeight = std::stoi(text.substr(x + 1));
    } catch (const std::exception&) {
        throw std::invalid_argument("--window takes WIDTHxHEIGHT, for example 540x960, not '" + text + "'");
    }
    // Stands outside the try block, as the handler would otherwise replace this message with the
    // one about the format. Both limits are allowed: 64x8192 passes, 63x960 does not.
    if (options.windowWidth < 64 || options.windowHeight < 64 || options.windowWidth > 8192 || options.windowHeight > 8192)
        throw std::invalid_argument("--window: each side must be 64 to 8192 pixels");
}

}  // namespace

GameOptions ParseGameOptions(int argc, const char* const* argv) {
    cxxopts::Options parser("quaystack", "Quay Stack: stack the cargo, sail it home.");
    // clang-format off
    parser.add_options()
        ("h,help", "Show this help and exit")
        ("headless", "Run without a window, sound or GPU on a simulated clock")
        ("data-dir", "Folder for the session, settings and stores (a bot run without it uses a fresh throwaway folder)",
         cxxopts::value<std::string>())
        ("cloud-dir", "Folder of the game-services account (default <data-dir>/cloud)", cxxopts::value<std::string>())
        ("resources", "Folder of the game's resources (default: beside the binary)", cxxopts::value<std::string>())
        ("frames", "Headless: run this many frames, then quit", cxxopts::value<int64_t>())
        ("fps", "Headless: simulated frames per second", cxxopts::value<int>()->default_value("60"))
        ("seed", "Seed of the game's random source", cxxopts::value<uint64_t>())
        ("window", "Window size WIDTHxHEIGHT", cxxopts::value<std::string>()->default_value("540x960"))
        ("uncapped", "Do not wait for the display between frames")
        ("screenshot", "Save the frame at --screenshot-at as this PNG, then quit", cxxopts::value<std::string>())
        ("screenshot-at", "Game time in seconds of the screenshot", cxxopts::value<double>()->default_value("0"))
        ("autoplay", "Let the bot play the campaign (on a fresh throwaway data folder unless --data-dir is given)")
        ("max-levels", "Bot: stop after this many level attempts", cxxopts::value<int>())
        ("levels", "Bot: 'all' or one-based W-L,W-L,... to play one by one", cxxopts::value<std::string>())
        ("unlock", "Bot: unlock the levels --levels lists before playing them")
        ("report", "Bot: write a JSON report of every level attempt here", cxxopts::value<std::string>())
        ("autoplay-noise", "Bot: press early or late by a normal amount of this standard deviation (seconds)",
         cxxopts::value<double>()->default_value("0"))
        ("trace", "Write one JSON line per event of the run (releases, landings, sounds, ...) here",
         cxxopts::value<std::string>())
        ("record", "Record every input event of the run to this file", cxxopts::value<std::string>())
        ("replay", "Play a recorded run back headless", cxxopts::value<std::string>())
        ("repeat", "Bot: play the campaign this many times on fresh sessions", cxxopts::value<int>()->default_value("1"))
        ("gs-user", "Name of a fresh game-services account", cxxopts::value<std::string>())
        ("gs-offline", "Make every game-services request fail, as without network")
        ("ads-result", "Headless: how videos end: finished, skipped or failed", cxxopts::value<std::string>()->default_value("finished"))
        ("debug", "Show the frame-time overlay and its button; the overlay leads to the sandbox level");
    // clang-format on
    cxxopts::ParseResult result;
    try {
        // Parsing is where cxxopts reports unknown options and malformed values; its exceptions
        // are turned into the one type that callers are promised.
        result = parser.parse(argc, argv);
    } catch (const cxxopts::exceptions::exception& error) {
        throw std::invalid_argument(error.what());
    }
    // Words that belong to no option do not make the parse fail, so they are refused here. Only
    // the first is named.
    if (!result.unmatched().empty()) throw std::invalid_argument("unexpected argument '" + result.unmatched().front() + "'");

    GameOptions options;
    options.helpText = parser.help();
    // Flags take no value: being given at least once turns them on.
    options.showHelp = result.count("help") > 0;
    options.headless = result.count("headless") > 0;
    // Options declared without a default are read only when given, since there is no value to
    // fetch otherwise. The struct's own default then stays, such as -1 for frames.
    if (result.count("data-dir")) options.dataDir = result["data-dir"].as<std::string>();
    if (result.count("cloud-dir")) options.cloudDir = result["cloud-dir"].as<std::string>();
    if (result.count("resources")) options.resourceDir = result["resources"].as<std::string>();
    if (result.count("frames")) options.frames = result["frames"].as<int64_t>();
    // Declared with a default, so it can be read without asking whether it was given. That
    // default, 60, replaces the struct's value, so the two should be kept equal.
    options.fps = result["fps"].as<int>();
    if (options.fps < 1 || options.fps > 1000) throw std::invalid_argument("--fps must be 1 to 1000");
    if (result.count("seed")) options.seed = result["seed"].as<uint64_t>();
    ParseWindowSize(result["window"].as<std::string>(), options);
    options.uncapped = result.count("uncapped") > 0;
    if (result.count("screenshot")) options.screenshotFile = result["screenshot"].as<std::string>();
    options.screenshotAt = result["screenshot-at"].as<double>();
    options.autoplay = result.count("autoplay") > 0;
    if (result.count("max-levels")) options.maxLevels = result["max-levels"].as<int>();
    if (result.count("levels")) options.levels = result["levels"].as<std::string>();
    options.unlock = result.count("unlock") > 0;
    // Needs levels to have been read already. An empty list counts as no list.
    if (options.unlock && options.levels.empty()) throw std::invalid_argument("--unlock needs --levels: it unlocks the listed levels");
    if (result.count("report")) options.reportFile = result["report"].as<std::string>();
    options.autoplayNoise = result["autoplay-noise"].as<double>();
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too. Both 0 and 10 are accepted.
    if (!(options.autoplayNoise >= 0.0 && options.autoplayNoise <= 10.0))
        throw std::invalid_argument("--autoplay-noise must be 0 to 10 seconds");
    if (result.count("trace")) options.traceFile = result["trace"].as<std::string>();
    if (result.count("record")) options.recordFile = result["record"].as<std::string>();
    if (result.count("replay")) options.replayFile = result["replay"].as<std::string>();
    options.repeat = result["repeat"].as<int>();
    if (result.count("gs-user")) options.gsUser = result["gs-user"].as<std::string>();
    options.gsOffline = result.count("gs-offline") > 0;
    options.adsResult = result["ads-result"].as<std::string>();
    // The match is exact, including case: "Finished" is refused.
    if (options.adsResult != "finished" && options.adsResult != "skipped" && options.adsResult != "failed")
        throw std::invalid_argument("--ads-result must be finished, skipped or failed");
    options.debug = result.count("debug") > 0;
    // A replay always runs headless. This has to precede the screenshot check, so that --replay
    // together with --screenshot is refused even when --headless was not given.
    if (!options.replayFile.empty()) options.headless = true;
    if (options.headless && !options.screenshotFile.empty())
        throw std::invalid_argument("--screenshot needs the window: a headless run draws nothing");
    // Lets -1 through because that is the value the field holds when the option is absent; -2 and
    // below are refused.
    if (options.maxLevels < -1) throw std::invalid_argument("--max-levels must be 0 or more");
    return options;
}

// Writes exitCode only when it returns no options; when the run goes ahead the caller's value is
// left untouched.
std::optional<GameOptions> ReadCommandLine(int argc, const char* const* argv, int& exitCode) {
    GameOptions options;
    try {
        options = ParseGameOptions(argc, argv);
    } catch (const std::exception& error) {
        // With --fps 0 this prints "quaystack: --fps must be 1 to 1000 (see --help)". Standard
        // output stays free for the help text.
        std::fprintf(stderr, "quaystack: %s (see --help)\n", error.what());
        exitCode = exit_codes::kBadCommandLine;
        return std::nullopt;
    }
    // Reached only after a successful parse, so a bad value given along with --help ends with the
    // bad-command-line code instead of the help.
    if (!options.showHelp) return options;
    // The text is passed as an argument, not as the format, so a percent sign in it would print as
    // it is.
    std::printf("%s", options.helpText.c_str());
    exitCode = exit_codes::kClean;
    return std::nullopt;
}

}  // namespace game
