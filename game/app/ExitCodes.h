#pragma once

namespace game {

/// The process's exit codes (docs/cli.md lists them).
namespace exit_codes {
inline constexpr int kClean = 0;
/// A run-time failure: the window cannot open, a screenshot was never taken, listed levels are locked.
inline constexpr int kRunFailed = 1;
/// A definition file breaks a rule.
inline constexpr int kBrokenDefinitions = 2;
/// The run could not save the progress it made.
inline constexpr int kProgressNotSaved = 3;
/// A replay's outcome differs from what the recorded run reached.
inline constexpr int kReplayDiffers = 4;
/// A run ended by SIGINT or SIGTERM exits this plus the signal's number, after its normal quit.
inline constexpr int kQuitBySignal = 128;
/// The command line asks for something the game cannot do (sysexits' EX_USAGE).
inline constexpr int kBadCommandLine = 64;
}  // namespace exit_codes

}  // namespace game
