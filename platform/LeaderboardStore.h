#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/GameServices.h"

namespace platform {

/// The account's leaderboard scores in `<cloud>/leaderboards.json`: `{ID: {"best": N, "last": N}}`.
/// Ids must pass SafeName::IsServiceId; entries of another shape are dropped when read.
class LeaderboardStore {
public:
    explicit LeaderboardStore(std::filesystem::path cloudDir);

    /// `last` becomes `score`; `best` the higher of it and the best so far.
    bool Report(const std::string& id, int64_t score);
    /// In the store's order.
    std::vector<LeaderboardRecord> List() const;
    std::filesystem::path Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace platform
