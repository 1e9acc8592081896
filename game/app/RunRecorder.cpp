/*
 * Writes a run as lines of JSON: a header with the options and stored files, one line per frame
 * with its timing and input, and a closing line with the frame count and final session. The
 * constructor writes the header, AfterFrame the frames and Finish the end, after which further
 * frames are ignored. EventJson and EventFrom are two directions of one array layout and have to
 * change together.
 */
#include "game/app/RunRecorder.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/services/FileSystem.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameOptions.h"

namespace game {
namespace {

/// A file's bytes, or null when there is none.
nlohmann::json FileOrNull(const std::filesystem::path& path) {
    const auto bytes = engine::FileSystem::ReadFile(path);
    return bytes ? nlohmann::json(*bytes) : nlohmann::json(nullptr);
}

// Frames between flushes: a killed run loses at most this many.
constexpr uint64_t kFlushEvery = 600;

}  // namespace

nlohmann::json RunRecorder::Header(const GameOptions& options, const std::filesystem::path& dataDir) {
    nlohmann::json header;
    header["quaystackRun"] = kFormat;
    header["seed"] = options.seed;
    header["fps"] = options.fps;
    header["screen"] = {options.windowWidth, options.windowHeight};
    header["autoplay"] = options.autoplay;
    header["maxLevels"] = options.maxLevels;
    header["levels"] = options.levels;
    header["unlock"] = options.unlock;
    header["debug"] = options.debug;
    header["repeat"] = options.repeat;
    header["gsUser"] = options.gsUser;
    header["gsOffline"] = options.gsOffline;
    header["adsResult"] = options.adsResult;
    // Invalid UTF-8 in a stored file would make the line unwritable; such a file starts fresh anyway.
    header["session"] = FileOrNull(dataDir / "playerSession.json");
    header["settings"] = FileOrNull(dataDir / engine::SettingsStore::kFileName);
    return header;
}

RunRecorder::RunRecorder(const std::filesystem::path& file, const GameOptions& options, const std::filesystem::path& dataDir)
    : _out(file, std::ios::binary | std::ios::trunc) {
    // A file stream that fails to open does not throw by default, so the failure is turned into an
    // exception here.
    if (!_out) throw std::runtime_error("the recording cannot be written: " + file.string());
    // An indent of -1 keeps the JSON on one line, and line breaks inside the stored files are
    // escaped, so each record is exactly one line.
    _out << Header(options, dataDir).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // The header already holds this size, so AfterFrame writes a screen entry only once it
    // changes.
    _lastWidth = options.windowWidth;
    _lastHeight = options.windowHeight;
}

// Type and key are stored as their enum numbers, so reordering either enum changes what existing
// recordings mean.
nlohmann::json RunRecorder::EventJson(const engine::InputEvent& event) {
    nlohmann::json json = {static_cast<int>(event.type), event.position.x, event.position.y, event.button, event.fingerId,
                           static_cast<int>(event.key)};
    if (event.type == engine::InputEvent::Type::Scroll) {
        json.push_back(event.scrollDelta.x);
        json.push_back(event.scrollDelta.y);
    }
    return json;
}

engine::InputEvent RunRecorder::EventFrom(const nlohmann::json& json) {
    if (!json.is_array() || (json.size() != 6 && json.size() != 8))
        throw std::runtime_error("an input event is not [type, x, y, button, finger, key] (and a scroll's [dx, dy])");
    // Every number is checked before it is converted: a conversion out of range is undefined.
    auto integer = [&](size_t index, int64_t low, int64_t high) {
        // An unsigned value is compared as unsigned, because one above the signed 64-bit range
        // would not survive the signed read. It is not tested against low, which is 0 or negative
        // in every call.
        const nlohmann::json& value = json[index];
        const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(high)
                                                      : value.is_number_integer() && value.get<int64_t>() >= low &&
                                                            value.get<int64_t>() <= high;
        if (!fits) throw std::runtime_error("an input event has a field that is not a whole number in range");
        return static_cast<int>(value.get<int64_t>());
    };
    auto coordinate = [&](size_t index) {
        const nlohmann::json& value = json[index];
        // The negated comparison also refuses NaN, for which <= is false. A value such as 1e39 is
        // refused because it exceeds the largest float.
        if (!value.is_number() || !(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()))
            throw std::runtime_error("an input event has a coordinate that is not a number in range");
        return static_cast<float>(value.get<double>());
    };
    engine::InputEvent event;
    // Scroll is the upper bound, so a type numbered after it would be refused.
    const int type = integer(0, 0, static_cast<int>(engine::InputEvent::Type::Scroll));
    const int key = integer(5, 0, static_cast<int>(engine::Key::Count) - 1);
    event.type = static_cast<engine::InputEvent::Type>(type);
    event.position = engine::Vec2(coordinate(1), coordinate(2));
    event.button = integer(3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    event.fingerId = integer(4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    event.key = static_cast<engine::Key>(key);
    // Holds both ways: a scroll with 6 fields and any other event with 8 are refused.
    if ((event.type == engine::InputEvent::Type::Scroll) != (json.size() == 8))
        throw std::runtime_error("a scroll event is [type, x, y, button, finger, key, dx, dy], and only a scroll has dx, dy");
    if (json.size() == 8) event.scrollDelta = engine::Vec2(coordinate(6), coordinate(7));
    return event;
}

void RunRecorder::AfterFrame(engine::Engine& engine) {
    if (_finished) return;
    nlohmann::json line;
    // Lines are numbered from 0 and _frame ends up as the count: three frames give 0, 1 and 2, and
    // Finish writes 3.
    line["f"] = _frame++;
    line["dt"] = engine.clock().frameDelta;
    line["rt"] = engine.clock().realTime;
    if (engine.screenWidth() != _lastWidth || engine.screenHeight() != _lastHeight) {
        _lastWidth = engine.screenWidth();
        _lastHeight = engine.screenHeight();
        line["screen"] = {_lastWidth, _lastHeight};
    }
    const auto& events = engine.input().thisFrame;
    // A frame without input has no "e" entry, which keeps most lines of an idle stretch short.
    if (!events.empty()) {
        nlohmann::json list = nlohmann::json::array();
        for (const engine::InputEvent& event : events) list.push_back(EventJson(event));
        line["e"] = std::move(list);
    }
    _out << line.dump() << '\n';
    // _frame has already been raised, so the first periodic flush follows the 600th line.
    if (_frame % kFlushEvery == 0) Flush();
}

void RunRecorder::Flush() { _out.flush(); }

void RunRecorder::Finish(const std::filesystem::path& dataDir) {
    if (_finished) return;
    _finished = true;
    nlohmann::json end;
    end["end"]["frames"] = _frame;
    // Read from disk, so it holds the final progress only once the quit hooks have saved;
    // EndOfRunCode calls this after them.
    end["end"]["session"] = FileOrNull(dataDir / "playerSession.json");
    _out << end.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    Flush();
}

}  // namespace game
