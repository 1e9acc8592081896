/*
 * Builds each trace line in memory and writes it in one piece when its Line is destroyed. The open
 * file and the clock bases are static, so the whole program shares one trace. A Line made while no
 * trace is open keeps an empty text, and that emptiness turns its later calls into no-ops.
 */
#include "game/app/RunTrace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/ShortestDecimal.h"
#include "engine/core/Time.h"

namespace game {

std::FILE* RunTrace::_file = nullptr;
double RunTrace::_timeBase = 0.0;
unsigned long long RunTrace::_frameBase = 0;

namespace {

// Begins with a comma, so it cannot write an object's first field. The key is not escaped and must
// need no escaping.
void AppendKey(std::string& text, const char* key) {
    text += ",\"";
    text += key;
    text += "\":";
}

/// Shortest text that reads back as the same double; JSON has no NaN or infinity, so those are null.
void AppendNumber(std::string& text, double value) {
    if (!std::isfinite(value)) {
        text += "null";
        return;
    }
    text += engine::ShortestDecimal(value);
}

void AppendString(std::string& text, const std::string& value) {
    text += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            text += escape;
        } else {
            text += c;
        }
    }
    text += '"';
}

}  // namespace

// A trace already open is closed first. After a failure no trace is active.
bool RunTrace::Open(const std::string& path, std::string* error) {
    Close();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    _timeBase = 0.0;
    _frameBase = 0;
    return true;
}

// Clearing the pointer makes a second call harmless and silences lines that are still being built.
void RunTrace::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

// Call once per engine, while its clocks still hold their final values. If it ends at 12.5 s and
// frame 750, frame 30 of the next one is written as 780.
void RunTrace::CarryClockOver() {
    _timeBase += engine::Time::time();
    _frameBase += engine::Time::frameCount();
}

RunTrace::Line::Line(const char* event) {
    if (!RunTrace::active()) return;
    // Time and frame are taken here, when the event is made, though the line is written later.
    _text = "{\"t\":";
    // Microseconds are plenty for frames of milliseconds, and keep the lines short.
    AppendNumber(_text, std::round((RunTrace::_timeBase + engine::Time::time()) * 1e6) / 1e6);
    AppendKey(_text, "frame");
    _text += std::to_string(RunTrace::_frameBase + engine::Time::frameCount());
    AppendKey(_text, "event");
    AppendString(_text, event);
}

RunTrace::Line::~Line() {
    if (_text.empty() || !RunTrace::active()) return;
    _text += "}\n";
    // Whole lines, flushed at once: a run that dies leaves every line written before it.
    std::fwrite(_text.data(), 1, _text.size(), RunTrace::_file);
    std::fflush(RunTrace::_file);
}

RunTrace::Line& RunTrace::Line::Int(const char* key, long long value) {
    if (_text.empty()) return *this;
    AppendKey(_text, key);
    _text += std::to_string(value);
    return *this;
}

RunTrace::Line& RunTrace::Line::Number(const char* key, double value) {
    if (_text.empty()) return *this;
    AppendKey(_text, key);
    AppendNumber(_text, value);
    return *this;
}

RunTrace::Line& RunTrace::Line::Text(const char* key, const std::string& value) {
    if (_text.empty()) return *this;
    AppendKey(_text, key);
    AppendString(_text, value);
    return *this;
}

RunTrace::Line& RunTrace::Line::Flag(const char* key, bool value) {
    if (_text.empty()) return *this;
    AppendKey(_text, key);
    _text += value ? "true" : "false";
    return *this;
}

}  // namespace game
