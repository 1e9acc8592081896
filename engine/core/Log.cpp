/*
 * Echoes messages to stderr, keeps the latest in a bounded deque and passes each to an optional
 * observer. Info, Warning and Error all go through Write. One mutex guards the shared LogState, so
 * threads may log and read concurrently.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<Log::Line> lines;
    bool echo = true;
    std::function<void(const Log::Line&)> observer;
};

LogState& State() {
    // Built on first use, so logging works even during the static initialisation of other files.
    static LogState state;
    return state;
}

void Write(Log::Level level, std::string_view text) {
    LogState& state = State();
    std::function<void(const Log::Line&)> observer;
    Log::Line line{level, std::string(text)};
    {
        std::lock_guard lock(state.mutex);
        if (state.echo) {
            const char* prefix = level == Log::Level::Info ? "" : level == Log::Level::Warning ? "warning: " : "error: ";
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        }
        state.lines.push_back(line);
        if (state.lines.size() > Log::kCapacity) state.lines.pop_front();
        observer = state.observer;
    }
    // Runs on a copy after the lock is released: an observer that calls Recent or SetObserver
    // would otherwise deadlock on the non-recursive mutex.
    if (observer) observer(line);
}

}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Warning(std::string_view text) { Write(Level::Warning, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

std::vector<Log::Line> Log::Recent() {
    std::lock_guard lock(State().mutex);
    return {State().lines.begin(), State().lines.end()};
}

void Log::Clear() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetObserver(std::function<void(const Line&)> observer) {
    std::lock_guard lock(State().mutex);
    State().observer = std::move(observer);
}

bool Log::Contains(std::string_view fragment) {
    std::lock_guard lock(State().mutex);
    for (const Line& line : State().lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
