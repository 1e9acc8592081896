#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/EventTracker.h"
#include "platform/LocalTime.h"

namespace platform {

/// Appends every tracked event to `<data>/analytics.jsonl`, one line each:
/// `{"event": NAME, "time": ISO-8601 local time, "properties": {...}}`, the properties in the order
/// they were set and with their JSON types (a float as the shortest text that reads back as it).
/// The store is bounded: past kMaxBytes it becomes `analytics.jsonl.1` and a new one starts.
class LocalEventTracker : public EventTracker {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    /// About ten thousand events.
    static constexpr size_t kMaxBytes = 2u << 20;

    explicit LocalEventTracker(std::filesystem::path dataDir, LocalClock clock = LocalTime::NowTicks,
                               size_t maxBytes = kMaxBytes);

    void Track(std::string_view eventName, const EventProperties& properties) override;

    /// One line of the store, without the line end.
    static std::string FormatLine(std::string_view eventName, const EventProperties& properties, int64_t localTicks);
    std::filesystem::path Path() const { return _path; }

private:
    std::filesystem::path _path;
    LocalClock _clock;
    size_t _maxBytes;
};

}  // namespace platform
