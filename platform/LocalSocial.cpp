/*
 * Start requests gather in one list and are answered together by a single task on the completion
 * queue.
 */
#include "platform/LocalSocial.h"

#include "engine/core/Log.h"

namespace platform {

void LocalSocial::Initialize(std::function<void()> completion) {
    if (completion) _waiters.push_back(std::move(completion));
    if (_initializing) return;
    _initializing = true;
    _queue.Post(CompletionQueue::Guarded(_alive, [this] {
        _initializing = false;
        _initialized = true;
        engine::Log::Info("Social: started");
        // Moved out first, so a waiter that calls Initialize again starts a new round instead of
        // changing the list being walked.
        std::vector<std::function<void()>> waiters = std::move(_waiters);
        _waiters.clear();
        for (const auto& waiter : waiters) waiter();
    }));
}

void LocalSocial::ActivateApp() {
    ++_activations;
    engine::Log::Info("Social: app activated");
}

void LocalSocial::EnableAutoLogAppEvents() {
    _autoLogAppEvents = true;
    engine::Log::Info("Social: automatic app events on");
}

}  // namespace platform
