#include "engine/window/ProcessAge.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

std::optional<double> ProcessAge::Seconds() {
#if defined(__linux__)
    std::ifstream file("/proc/self/stat");
    std::string stat;
    if (!std::getline(file, stat)) return std::nullopt;
    // The command name (field 2) is in parentheses and may hold spaces: count from the last ')'.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    // Fields 3 to 21 come first; field 22 is the start time, in clock ticks since boot.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return std::nullopt;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(startTicks) / ticksPerSecond;
#else
    return std::nullopt;
#endif
}

}  // namespace engine
