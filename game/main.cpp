// quaystack: the game's one binary. Picks windowed or headless from the command line.
#include <cstdio>
#include <exception>

#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"

int main(int argc, char** argv) {
    game::GameOptions options;
    try {
        options = game::ParseGameOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quaystack: %s (see --help)\n", error.what());
        return 64;
    }
    if (options.showHelp) {
        std::printf("%s", options.helpText.c_str());
        return 0;
    }
    try {
        game::GameRunner runner(options);
        runner.Boot();
        return runner.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quaystack: %s\n", error.what());
        return 1;
    }
}
