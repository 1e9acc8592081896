#pragma once

namespace game {

/// The process's exit codes (docs/cli.md lists them).
namespace exit_codes {
inline constexpr int kClean = 0;
/// A run-time failure: the window cannot open, a screenshot was never taken, listed levels are locked.
inline constexpr int kRunFailed = 1;
/// A definition file breaks a rule.
inline constexpr int kBrokenDefinitions = 2;
/// The command line asks for something the game cannot do (sysexits' EX_USAGE).
inline constexpr int kBadCommandLine = 64;
}  // namespace exit_codes

}  // namespace game
