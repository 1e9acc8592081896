#pragma once
#include <chrono>

#include "engine/core/Time.h"

namespace engine {

/// The wall clock for windowed runs: seconds since this source was made.
class SteadyRealTimeSource : public RealTimeSource {
public:
    double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace engine
