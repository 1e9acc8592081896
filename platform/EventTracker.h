#pragma once
#include <string_view>

#include "platform/EventProperties.h"

namespace platform {

/// The event-tracking analytics SDK: fire-and-forget, no completion.
class EventTracker {
public:
    virtual ~EventTracker() = default;
    virtual void Track(std::string_view eventName, const EventProperties& properties) = 0;
};

}  // namespace platform
