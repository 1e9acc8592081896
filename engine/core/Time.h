#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// Source of real (wall-clock) time in seconds. Headless runs and tests drive it, so that every
/// clock is deterministic.
class RealTimeSource {
public:
    virtual ~RealTimeSource() = default;
    virtual double Now() = 0;
};

/// The three clocks of the frame (seconds):
/// - game time advances by frame time × time scale and stops at time scale 0;
/// - real time follows the RealTimeSource;
/// - unscaled time advances by the frame time without the scale.
/// During FixedUpdate and physics callbacks, deltaTime() is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float fixedDeltaTime();
    /// Game time as of the current or last fixed step.
    static double fixedTime();
    /// Unscaled time as of the current or last fixed step.
    static double fixedUnscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static bool inFixedStep();
};

/// The clock state an engine keeps; Time reads the running engine's.
struct Clock {
    float frameDelta = 0.0f;  // unscaled seconds of this frame
    float deltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realTime = 0.0;
    double realTimeAtStart = 0.0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    double fixedUnscaledTime = 0.0;
    double accumulator = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
