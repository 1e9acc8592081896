#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// The properties of one analytics event: keys in the order they were first set, each with a
/// 32-bit integer, a 32-bit float, a bool or a string.
class EventProperties {
public:
    using Value = std::variant<int32_t, float, bool, std::string>;
    using Entry = std::pair<std::string, Value>;

    /// Setting a key again replaces its value in place, keeping its position.
    EventProperties& Set(std::string_view key, int32_t value) { return Put(key, Value(value)); }
    EventProperties& Set(std::string_view key, float value) { return Put(key, Value(value)); }
    EventProperties& Set(std::string_view key, double value) { return Put(key, Value(static_cast<float>(value))); }
    EventProperties& Set(std::string_view key, bool value) { return Put(key, Value(value)); }
    EventProperties& Set(std::string_view key, std::string_view value) { return Put(key, Value(std::string(value))); }
    EventProperties& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    EventProperties& Set(std::string_view key, const std::string& value) { return Set(key, std::string_view(value)); }

    const std::vector<Entry>& entries() const { return _entries; }
    const Value* Find(std::string_view key) const;
    size_t size() const { return _entries.size(); }

private:
    EventProperties& Put(std::string_view key, Value value);

    std::vector<Entry> _entries;
};

}  // namespace platform
