#pragma once
#include <optional>

namespace engine {

/// How long the running process has existed: from the kernel's record of its start (Linux,
/// 10 ms steps), so that the figure includes loading the binary and its libraries.
class ProcessAge {
public:
    /// Seconds since the process started; empty where the system does not say.
    static std::optional<double> Seconds();
};

}  // namespace engine
