#pragma once
#include "platform/SecondaryAnalytics.h"

namespace platform {

/// Writes a log line when it is started; nothing else.
class LocalSecondaryAnalytics : public SecondaryAnalytics {
public:
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace platform
