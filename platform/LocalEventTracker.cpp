#include "platform/LocalEventTracker.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/ShortestDecimal.h"
#include "engine/services/FileSystem.h"

namespace platform {
namespace {

// Widening 0.1f to double would print 0.10000000149011612; the shortest float text reads back as
// the same float, and as a double it is the number the caller meant. (The text is C-locale plain or
// exponent notation, which strtod reads in the C locale the game runs in.)
double ShortestDouble(float value) { return std::strtod(engine::ShortestDecimal(value).c_str(), nullptr); }

nlohmann::ordered_json ToJson(const EventProperties::Value& value) {
    using Json = nlohmann::ordered_json;
    struct Visitor {
        Json operator()(int32_t v) const { return v; }
        Json operator()(float v) const { return std::isfinite(v) ? Json(ShortestDouble(v)) : Json(nullptr); }
        Json operator()(bool v) const { return v; }
        Json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

LocalEventTracker::LocalEventTracker(std::filesystem::path dataDir, LocalClock clock, size_t maxBytes)
    : _path(dataDir / kFileName), _clock(std::move(clock)), _maxBytes(maxBytes) {}

std::string LocalEventTracker::FormatLine(std::string_view eventName, const EventProperties& properties,
                                          int64_t localTicks) {
    nlohmann::ordered_json line;
    line["event"] = eventName;
    line["time"] = LocalTime::FormatIso8601(localTicks);
    line["properties"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties.entries()) line["properties"][key] = ToJson(value);
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalEventTracker::Track(std::string_view eventName, const EventProperties& properties) {
    std::string error;
    // Appended, never read back: a store that cannot be read loses no event, and the cost of an
    // event does not grow with the store.
    if (!engine::FileSystem::CreateDirectories(_path.parent_path(), &error) ||
        !engine::FileSystem::AppendBounded(_path, FormatLine(eventName, properties, _clock()) + "\n", _maxBytes, &error))
        engine::Log::Warning("An analytics event was not stored: " + error);
}

}  // namespace platform
