#include "engine/window/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::IntervalFor(int refreshRate) {
    const double rate = refreshRate > 0 ? static_cast<double>(refreshRate) : kDefaultFramesPerSecond;
    return 1.0 / std::min(rate, kMaxFramesPerSecond);
}

double FramePacer::WaitAfterFrame(double now) {
    const double nextStart = _lastStart + _interval;
    // The first frame, or one that ran past the next start: the next frame starts now, and the
    // count goes on from it (no burst of unslept frames to make up for it).
    if (!_started || now >= nextStart) {
        _started = true;
        _lastStart = now;
        return 0.0;
    }
    _lastStart = nextStart;
    return nextStart - now;
}

}  // namespace engine
