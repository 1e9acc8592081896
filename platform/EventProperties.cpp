/*
 * Keeps an event's properties in a vector searched from the front, which preserves the order of
 * first setting and leaves one entry per key.
 */
#include "platform/EventProperties.h"

#include <algorithm>

namespace platform {

EventProperties& EventProperties::Put(std::string_view key, Value value) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) { return entry.first == key; });
    if (it == _entries.end())
        _entries.emplace_back(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    return *this;
}

// The pointer refers into the vector, so adding a new key may invalidate it.
const EventProperties::Value* EventProperties::Find(std::string_view key) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) { return entry.first == key; });
    return it == _entries.end() ? nullptr : &it->second;
}

}  // namespace platform
