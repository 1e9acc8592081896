#pragma once

namespace platform {

/// The second analytics SDK: the game only starts it.
class SecondaryAnalytics {
public:
    virtual ~SecondaryAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace platform
