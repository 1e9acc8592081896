#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/models/LevelDataDefinition.h"

namespace game {

/// The player's progress: world id to that world's level records, kept in the order the worlds
/// entered it (the order the session document writes them in). A small map with the usual names.
class ProgressTable {
public:
    using Levels = std::vector<LevelDataDefinition>;
    using Entry = std::pair<int, Levels>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    iterator find(int worldId) {
        return std::find_if(begin(), end(), [&](const Entry& e) { return e.first == worldId; });
    }
    const_iterator find(int worldId) const {
        return std::find_if(begin(), end(), [&](const Entry& e) { return e.first == worldId; });
    }
    bool contains(int worldId) const { return find(worldId) != end(); }
    /// The world's list, added empty and last when it is not there.
    Levels& operator[](int worldId) {
        auto it = find(worldId);
        if (it != end()) return it->second;
        _entries.emplace_back(worldId, Levels{});
        return _entries.back().second;
    }
    Levels& at(int worldId) {
        auto it = find(worldId);
        if (it == end()) throw std::out_of_range("progress has no world " + std::to_string(worldId));
        return it->second;
    }
    const Levels& at(int worldId) const { return const_cast<ProgressTable*>(this)->at(worldId); }
    iterator erase(iterator it) { return _entries.erase(it); }
    void clear() { _entries.clear(); }
    bool operator==(const ProgressTable&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace game
