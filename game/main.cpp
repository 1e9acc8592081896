// quaystack: the game's one binary. Picks windowed or headless from the command line.
#include <cstdio>
#include <exception>
#include <optional>

#include "engine/window/ErrorBox.h"
#include "game/app/ExitCodes.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/definitions/DefinitionError.h"

// The leak checker's suppressions for the sanitizer build: SDL's desktop-bus connection (libdbus)
// keeps a buffer for the life of the process by design.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using game::exit_codes::kBrokenDefinitions;
using game::exit_codes::kRunFailed;

int Report(const game::GameOptions& options, const char* what, int code) {
    std::fprintf(stderr, "quaystack: %s\n", what);
    if (!options.headless) engine::ShowErrorBox("Quay Stack cannot start", what);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<game::GameOptions> parsed = game::ReadCommandLine(argc, argv, exitCode);
    if (!parsed) return exitCode;
    const game::GameOptions& options = *parsed;
    try {
        game::GameRunner runner(options);
        runner.Boot();
        return runner.Run();
    } catch (const game::DefinitionError& error) {
        return Report(options, error.what(), kBrokenDefinitions);
    } catch (const std::exception& error) {
        return Report(options, error.what(), kRunFailed);
    }
}
