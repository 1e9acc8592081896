/*
 * Keeps the best and latest score of each leaderboard in one JSON file. Nothing is cached: Report
 * reads the records through List, changes or appends one and writes the whole file anew, so
 * entries that List skips are gone after the next successful report.
 */
#include "platform/LeaderboardStore.h"

#include <algorithm>
#include <limits>

#include "platform/JsonStore.h"
#include "platform/SafeName.h"

namespace platform {
namespace {

// A missing, fractional or non-numeric field counts as 0, so a damaged entry still yields a
// record.
int64_t Integer(const nlohmann::ordered_json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return 0;
    // Beyond the 64-bit range: the largest score, not a wrapped negative one.
    if (it->is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    return it->get<int64_t>();
}

}  // namespace

LeaderboardStore::LeaderboardStore(std::filesystem::path cloudDir) : _path(cloudDir / "leaderboards.json") {}

std::vector<LeaderboardRecord> LeaderboardStore::List() const {
    std::vector<LeaderboardRecord> records;
    // Held in a named variable because items() only refers to the document; looping over a
    // temporary's items would leave them dangling.
    const auto document = JsonStore::ReadObject(_path, "leaderboards");
    for (const auto& [id, entry] : document.items()) {
        if (!SafeName::IsServiceId(id) || !entry.is_object()) continue;
        records.push_back({id, Integer(entry, "best"), Integer(entry, "last")});
    }
    return records;
}

bool LeaderboardStore::Report(const std::string& id, int64_t score) {
    if (!SafeName::IsServiceId(id)) return false;
    std::vector<LeaderboardRecord> records = List();
    auto it = std::find_if(records.begin(), records.end(), [&](const LeaderboardRecord& r) { return r.id == id; });
    // A first score is both best and last, even when negative. Later, a stored best of 900 and a
    // report of 700 give best 900, last 700.
    if (it == records.end())
        records.push_back({id, score, score});
    else
        *it = {id, std::max(it->best, score), score};
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const LeaderboardRecord& record : records) document[record.id] = {{"best", record.best}, {"last", record.last}};
    return JsonStore::WriteObject(_path, document, "leaderboards");
}

}  // namespace platform
