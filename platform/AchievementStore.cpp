/*
 * Keeps achievement progress in one JSON file, with no copy held in memory between calls. Both
 * ways of recording progress go through Update, which reads the whole file, changes or adds one
 * record and writes the whole file back. Entries that List skips are therefore gone from the file
 * after the next successful write.
 */
#include "platform/AchievementStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/JsonStore.h"
#include "platform/SafeName.h"

namespace platform {

AchievementStore::AchievementStore(std::filesystem::path cloudDir) : _path(cloudDir / "achievements.json") {}

std::vector<AchievementRecord> AchievementStore::List() const {
    std::vector<AchievementRecord> records;
    const auto document = JsonStore::ReadObject(_path, "achievements");
    for (const auto& [id, entry] : document.items()) {
        if (!SafeName::IsServiceId(id) || !entry.is_object()) continue;
        AchievementRecord record{id, 0, 0.0};
        const auto steps = entry.find("steps");
        // Unsigned values are tested first and capped before the cast, since a count above the
        // signed 64-bit maximum would otherwise turn negative. Negative counts read as 0.
        if (steps != entry.end() && steps->is_number_unsigned())
            record.steps = static_cast<int64_t>(std::min<uint64_t>(steps->get<uint64_t>(), std::numeric_limits<int64_t>::max()));
        else if (steps != entry.end() && steps->is_number_integer())
            record.steps = std::max<int64_t>(0, steps->get<int64_t>());
        const auto percent = entry.find("percent");
        if (percent != entry.end() && percent->is_number()) record.percent = std::clamp(percent->get<double>(), 0.0, 100.0);
        records.push_back(record);
    }
    return records;
}

bool AchievementStore::Increment(const std::string& id, int64_t steps) {
    if (steps < 0) return false;
    return Update(id, [steps](AchievementRecord& record) {
        // List yields no negative counts, so this subtraction cannot overflow. With room for 5
        // more, adding 10 adds 5.
        const int64_t room = std::numeric_limits<int64_t>::max() - record.steps;
        record.steps += std::min(steps, room);
    });
}

bool AchievementStore::ReportProgress(const std::string& id, double percent) {
    // Clamping does not remove a NaN, so it has to be refused before it reaches the record.
    if (!std::isfinite(percent)) return false;
    return Update(id, [percent](AchievementRecord& record) {
        record.percent = std::max(record.percent, std::clamp(percent, 0.0, 100.0));
    });
}

bool AchievementStore::Update(const std::string& id, const std::function<void(AchievementRecord&)>& change) {
    if (!SafeName::IsServiceId(id)) return false;
    std::vector<AchievementRecord> records = List();
    auto it = std::find_if(records.begin(), records.end(), [&](const AchievementRecord& r) { return r.id == id; });
    // Inserting may move the vector's storage, so the iterator is taken from the insert's result.
    if (it == records.end()) it = records.insert(records.end(), AchievementRecord{id, 0, 0.0});
    change(*it);
    return Write(records);
}

bool AchievementStore::Write(const std::vector<AchievementRecord>& records) const {
    // The ordered type keeps the records in the order given instead of sorting them by id.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const AchievementRecord& record : records)
        document[record.id] = {{"steps", record.steps}, {"percent", record.percent}};
    return JsonStore::WriteObject(_path, document, "achievements");
}

}  // namespace platform
