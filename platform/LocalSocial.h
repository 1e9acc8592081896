#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/CompletionQueue.h"
#include "platform/Social.h"

namespace platform {

/// Writes a log line when it is started and each time the app is activated; nothing else.
class LocalSocial : public Social {
public:
    explicit LocalSocial(CompletionQueue& queue) : _queue(queue) {}

    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> completion) override;
    void ActivateApp() override;
    void EnableAutoLogAppEvents() override;

    int activations() const { return _activations; }
    bool autoLogAppEvents() const { return _autoLogAppEvents; }

private:
    CompletionQueue& _queue;
    bool _initialized = false;
    bool _initializing = false;
    std::vector<std::function<void()>> _waiters;
    int _activations = 0;
    bool _autoLogAppEvents = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform
