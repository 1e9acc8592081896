// The bot's campaign, again and again in one process (--repeat N, default 5), each round on a fresh
// session: resident memory after the first level and after the last, and the levels played. Run
// through bench/soak in the sanitizer build, whose leak checker reports at exit. Before each
// sample the allocator returns what it holds unused (the sanitizer's quarantine and free lists,
// or malloc's free pages), so that the figures show the game's memory, not the allocator's reserve;
// the live heap is printed beside them.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/app/GameOptions.h"
#include "game/app/GameRunner.h"

#if defined(__SANITIZE_ADDRESS__)
#define QS_ADDRESS_SANITIZER 1
// The sanitizer runtime's allocator interface (GCC ships the runtime but not this header).
extern "C" void __sanitizer_purge_allocator();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

/// Hands memory the allocator holds but nothing uses back to the system, so that resident memory
/// shows the game: the sanitizer's quarantine and free lists, or malloc's free pages.
void ReleaseFreeMemory() {
#if defined(QS_ADDRESS_SANITIZER)
    __sanitizer_purge_allocator();
#else
    ::malloc_trim(0);
#endif
}

/// Bytes the game has allocated and not freed.
long LiveHeapKilobytes() {
#if defined(QS_ADDRESS_SANITIZER)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);  // in the arenas and mapped alone
#endif
}

/// Resident set size of this process in kilobytes, after ReleaseFreeMemory.
long ResidentKilobytes() {
    ReleaseFreeMemory();
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Samples {
    std::vector<long> atRoundStarts;  // resident kB as each later round begins
    int attempts = 0;
    int won = 0;
    long afterFirstLevel = 0;
    long afterLastLevel = 0;
    long liveAfterFirstLevel = 0;
    long liveAfterLastLevel = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int repeat = 5;
    std::string resources;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--repeat") repeat = std::atoi(argv[i + 1]);
        if (name == "--resources") resources = argv[i + 1];
    }
    const auto dataDir = std::filesystem::temp_directory_path() / ("qs-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);

    static Samples samples;
    engine::Log::SetEcho(false);
    // One line per attempt that reached an end ("autoplay: world W level L ..."): memory is sampled there.
    engine::Log::SetObserver([](const engine::Log::Line& line) {
        if (line.level != engine::Log::Level::Info) std::fprintf(stderr, "%s\n", line.text.c_str());
        if (line.text.rfind("repeat: round ", 0) == 0) samples.atRoundStarts.push_back(ResidentKilobytes());
        if (line.text.rfind("autoplay: world ", 0) != 0) return;
        ++samples.attempts;
        samples.won += line.text.find("failReason -1,") != std::string::npos ? 1 : 0;
        samples.afterLastLevel = ResidentKilobytes();
        samples.liveAfterLastLevel = LiveHeapKilobytes();
        if (samples.attempts == 1) {
            samples.afterFirstLevel = samples.afterLastLevel;
            samples.liveAfterFirstLevel = samples.liveAfterLastLevel;
        }
    });

    game::GameOptions options;
    options.headless = true;
    options.autoplay = true;
    options.repeat = repeat;
    options.dataDir = dataDir.string();
    options.resourceDir = resources;
    options.reportFile = (dataDir / "report.json").string();
    int code = 0;
    {
        game::GameRunner runner(options);
        runner.Boot();
        code = runner.Run();
    }
    game::App::ResetRegistry();
    engine::Log::SetObserver(nullptr);

    const double growth = samples.afterFirstLevel ? 100.0 * (samples.afterLastLevel - samples.afterFirstLevel) / samples.afterFirstLevel : 0.0;
    std::printf("rounds %d, level attempts %d, won %d\n", repeat, samples.attempts, samples.won);
    std::printf("resident after the first level %ld kB, after the last %ld kB (%+.1f %%)\n", samples.afterFirstLevel,
                samples.afterLastLevel, growth);
    std::printf("live heap after the first level %ld kB, after the last %ld kB\n", samples.liveAfterFirstLevel,
                samples.liveAfterLastLevel);
    for (size_t round = 0; round < samples.atRoundStarts.size(); ++round)
        std::printf("resident as round %zu begins %ld kB\n", round + 2, samples.atRoundStarts[round]);
    std::filesystem::remove_all(dataDir);
    if (code != 0) return code;
    return growth <= 10.0 ? 0 : 3;
}
