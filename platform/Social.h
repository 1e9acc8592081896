#pragma once
#include <functional>

namespace platform {

/// The social SDK: started once, then the app is activated and its events logged automatically.
class Social {
public:
    virtual ~Social() = default;
    virtual bool IsInitialized() const = 0;
    /// Completes on a later pump; a second call while one is running completes with the first.
    virtual void Initialize(std::function<void()> completion) = 0;
    virtual void ActivateApp() = 0;
    virtual void EnableAutoLogAppEvents() = 0;
};

}  // namespace platform
