// quaystack in the browser (web/index.html passes the options), and its headless build under node.
//
// In the page the browser drives the frames: main boots the game, opens its window on the canvas
// and hands the window's per-frame function to the browser's main loop, then returns; the game
// lives on, on the heap, as long as the page. Under node (--headless) the run is the desktop's.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <memory>

#include "engine/web/BrowserStorage.h"
#include "engine/window/WindowedRunner.h"
#include "game/app/ExitCodes.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"
#include "game/definitions/DefinitionError.h"

namespace {

using game::exit_codes::kBrokenDefinitions;
using game::exit_codes::kRunFailed;

/// The page's game; never destroyed, as the page never returns from its loop.
std::unique_ptr<game::GameRunner> pageGame;

int Fail(const char* what, int code) {
    std::fprintf(stderr, "quaystack: %s\n", what);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<game::GameOptions> parsed = game::ReadCommandLine(argc, argv, exitCode);
    if (!parsed) return exitCode;
    const game::GameOptions& options = *parsed;
    try {
        if (options.headless) {
            game::GameRunner runner(options);
            runner.Boot();
            return runner.Run();
        }
        pageGame = std::make_unique<game::GameRunner>(options);
        engine::BrowserStorage::Install([] { pageGame->Suspend(); });
        pageGame->Boot();
        if (!pageGame->OpenWindow()) return kRunFailed;
    } catch (const game::DefinitionError& error) {
        return Fail(error.what(), kBrokenDefinitions);
    } catch (const std::exception& error) {
        return Fail(error.what(), kRunFailed);
    }
    // The browser's frame rate (0): one frame per display refresh.
    emscripten_set_main_loop_arg(engine::WindowedRunner::TickCallback, pageGame->windowedRunner(), 0, false);
    return 0;
}
