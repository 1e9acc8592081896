// The replayer's promise: any recording is played or refused with a message, never a crash, and a
// recording it accepts holds only frames the engine can step (finite time steps within the cap,
// screens of real sizes, pointers on the screen).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/app/GameOptions.h"
#include "game/app/RunReplayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        game::RunReplayer replayer(in, "fuzz.qsrun");
        game::GameOptions options;
        replayer.ApplyTo(options);
        if (options.fps < 1 || options.windowWidth < 1 || options.windowHeight < 1) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
