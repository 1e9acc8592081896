/*
 * Logs one line at the first start; later calls return at once.
 */
#include "platform/LocalSecondaryAnalytics.h"

#include "engine/core/Log.h"

namespace platform {

void LocalSecondaryAnalytics::Initialize() {
    if (_initialized) return;
    _initialized = true;
    engine::Log::Info("Analytics: started");
}

}  // namespace platform
