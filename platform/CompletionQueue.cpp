/*
 * Holds completions with a serial number and a due time on the queue's own clock, and runs the due
 * ones when pumped. In a frame, OnInput pumps without moving the clock and OnEndFrame moves the
 * clock without running anything, so frame time is counted once.
 */
#include "platform/CompletionQueue.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace platform {

void CompletionQueue::Post(Completion completion) { PostAfter(0.0, std::move(completion)); }

void CompletionQueue::PostAfter(double seconds, Completion completion) {
    if (!completion) return;
    // Posted at clock 2.0 with a wait of 0.5, the entry is due at 2.5; a negative wait counts as
    // zero.
    _entries.push_back({_nextSerial++, _now + std::max(0.0, seconds), std::move(completion)});
}

void CompletionQueue::Advance(double elapsedSeconds) { _now += std::max(0.0, elapsedSeconds); }

void CompletionQueue::Pump(double elapsedSeconds) {
    Advance(elapsedSeconds);
    const uint64_t postedBeforePump = _nextSerial;
    // A small tolerance so that a wait of exactly n frames of a float frame time is not a frame late.
    const double dueLimit = _now + 1e-9;
    auto isDue = [&](const Entry& entry) { return entry.serial < postedBeforePump && entry.dueTime <= dueLimit; };
    std::vector<Entry> running;
    for (Entry& entry : _entries)
        if (isDue(entry)) running.push_back(std::move(entry));
    // The due entries were moved from, but their serial and due time are plain numbers and keep
    // their values, so the same test still picks them out.
    std::erase_if(_entries, isDue);
    // Running from a local list lets a completion post or clear entries without disturbing this
    // loop.
    for (Entry& entry : running) {
        try {
            entry.completion();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("A platform completion failed: ") + error.what());
        }
    }
}

CompletionQueue::Completion CompletionQueue::Guarded(const std::shared_ptr<void>& owner, Completion completion) {
    return [alive = std::weak_ptr<void>(owner), completion = std::move(completion)] {
        if (!alive.expired()) completion();
    };
}

void CompletionQueue::OnInput() { Pump(); }

void CompletionQueue::OnEndFrame() { Advance(engine::Time::unscaledDeltaTime()); }

void CompletionQueue::OnShutdown() { _entries.clear(); }

}  // namespace platform
