#pragma once
#include <cstdio>
#include <string>

namespace game {

/// The run's trace (`--trace FILE`): one JSON object per line, each with `t` (game seconds since the
/// run began), `frame` (frames since the run began) and `event`, then the event's own fields in the
/// order they were added. While no trace is open every call does nothing and builds nothing.
///
///     if (RunTrace::active()) RunTrace::Event("release").Int("piece", 3).Int("cargo", 7);
///
/// The line is written when the Line returned by Event goes out of scope.
class RunTrace {
public:
    class Line {
    public:
        Line(Line&&) = delete;
        ~Line();
        Line& Int(const char* key, long long value);
        Line& Number(const char* key, double value);
        Line& Text(const char* key, const std::string& value);
        Line& Flag(const char* key, bool value);

    private:
        friend class RunTrace;
        explicit Line(const char* event);
        std::string _text;
    };

    /// Opens FILE for writing (truncated); false with the reason in `error`.
    static bool Open(const std::string& path, std::string* error);
    /// Flushes and closes the trace.
    static void Close();
    static bool active() { return _file != nullptr; }
    /// A new line of this event; when no trace is open, one that writes nothing.
    static Line Event(const char* name) { return Line(name); }
    /// The next engine starts its clocks at 0 (a new round of --repeat): `t` and `frame` go on from
    /// the values the engine that ends now reached.
    static void CarryClockOver();

private:
    static std::FILE* _file;
    static double _timeBase;
    static unsigned long long _frameBase;
};

}  // namespace game
