// The cloud stand-in's promise about its files: whatever the slot's metadata and data, a waiting
// conflict, the achievements, the leaderboards and the account hold, every request completes without
// a crash or an overflow, a commit lands at a revision after the one it read, and a store that could
// not be read is kept aside rather than replaced.
//
// The input is split at 0xFF bytes into: slot metadata, slot data, conflict metadata, conflict data,
// achievements, leaderboards, account.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/ProgressMerge.h"
#include "platform/AchievementStore.h"
#include "platform/CloudAccount.h"
#include "platform/LeaderboardStore.h"
#include "platform/SavedGameStore.h"

namespace {

void Put(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path cloud = [] {
        engine::Log::SetEcho(false);
        // Every input writes several files, each flushed to disk: memory is far faster where there is one.
        std::error_code code;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", code) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        return base / ("quaystack-cloud-fuzz-" + std::to_string(::getpid()));
    }();
    std::filesystem::remove_all(cloud);
    std::vector<std::string> parts(7);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && part + 1 < parts.size()) ++part;
        else parts[part] += static_cast<char>(data[i]);
    }
    Put(cloud / "saves/playerSession.json.meta.json", parts[0]);
    Put(cloud / "saves/playerSession.json.data", parts[1]);
    if (!parts[2].empty() || !parts[3].empty()) {
        Put(cloud / "saves/conflicts/playerSession.json.meta.json", parts[2]);
        Put(cloud / "saves/conflicts/playerSession.json.data", parts[3]);
    }
    Put(cloud / "achievements.json", parts[4]);
    Put(cloud / "leaderboards.json", parts[5]);
    Put(cloud / "account.json", parts[6]);

    platform::SavedGameStore store(cloud);
    store.SetMerge(&game::ProgressMerge::MergeDocuments);
    if (const auto opened = store.Open("playerSession.json")) {
        const auto committed = store.Commit("playerSession.json", opened->revision, opened->data + "x",
                                            opened->playedTimeMs, "fuzz");
        if (committed && committed->revision < opened->revision) std::abort();
        store.Commit("playerSession.json", 0, "stale", 1, "fuzz");
        store.Open("playerSession.json");
    }
    platform::AchievementStore achievements(cloud);
    achievements.List();
    achievements.Increment("a", 1);
    achievements.ReportProgress("b", 50.0);
    platform::LeaderboardStore leaderboards(cloud);
    leaderboards.List();
    leaderboards.Report("stars", 9);
    platform::CloudAccount account(cloud, "Fuzz");
    account.Read();
    account.EnsureExists();
    return 0;
}
