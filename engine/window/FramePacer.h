#pragma once

namespace engine {

/// Paces a frame loop whose swap does not wait for the display (a virtual X server, a hidden or
/// minimised window, a driver without vsync): after each frame it says how long to sleep so that
/// frames start one interval apart. A swap that does wait brings each frame to its deadline by
/// itself, and the pacer then asks for no sleep. Times are seconds on any steady clock.
class FramePacer {
public:
    /// The pace is the display's rate, but never above kMaxFramesPerSecond.
    static constexpr double kMaxFramesPerSecond = 62.0;
    /// A display that reports no rate is taken as 60 Hz.
    static constexpr double kDefaultFramesPerSecond = 60.0;

    /// The interval between frame starts for a display of `refreshRate` Hz (0: unknown).
    static double IntervalFor(int refreshRate);

    explicit FramePacer(double intervalSeconds) : _interval(intervalSeconds) {}

    /// Call when a frame has been presented, at `now`: the seconds to sleep before the next frame
    /// starts, one interval after this one started (0 when this frame used its interval or more;
    /// the next one then starts at once and the count goes on from there).
    double WaitAfterFrame(double now);

    double interval() const { return _interval; }

private:
    double _interval;
    double _lastStart = 0.0;  // when the frame now ending started, as the pacer counts
    bool _started = false;
};

}  // namespace engine
