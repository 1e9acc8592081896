/*
 * An explicit cloud folder wins over the one under dataDir.
 */
#include "platform/PlatformConfig.h"

namespace platform {

std::filesystem::path PlatformConfig::CloudDirectory() const {
    return cloudDir.empty() ? dataDir / "cloud" : cloudDir;
}

}  // namespace platform
