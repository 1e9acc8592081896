#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace platform {

/// The account's achievements in `<cloud>/achievements.json`: `{ID: {"steps": N, "percent": P}}`.
/// Ids must pass SafeName::IsServiceId; entries of another shape are dropped when read.
class AchievementStore {
public:
    explicit AchievementStore(std::filesystem::path cloudDir);

    /// Adds `steps` (0 or more) without a cap; the sum saturates at the largest 64-bit count.
    bool Increment(const std::string& id, int64_t steps);
    /// Raises the progress to `percent`, clamped to 0..100; a lower report keeps the higher progress.
    bool ReportProgress(const std::string& id, double percent);
    /// In the store's order.
    std::vector<AchievementRecord> List() const;
    std::filesystem::path Path() const { return _path; }

private:
    bool Update(const std::string& id, const std::function<void(AchievementRecord&)>& change);
    bool Write(const std::vector<AchievementRecord>& records) const;

    std::filesystem::path _path;
};

}  // namespace platform
