#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace platform {

/// Delivers the completions of the platform SDKs: on the main thread, on a later pump than the one
/// in which they were posted, never inside the call that asked for them.
///
/// In a running engine the queue is a system that pumps once per frame, at the start of the frame
/// (OnInput), before any component runs, and advances its clock by the frame's unscaled time at the
/// end of the frame; a completion posted during frame N therefore arrives in frame N + 1 or later,
/// and one posted to wait 0.5 s arrives at the start of the first frame that begins 0.5 s of frame
/// time after the post. Without an engine, tests call Pump by hand.
///
/// The queue must outlive every SDK that posts into it.
class CompletionQueue : public engine::EngineSystem {
public:
    using Completion = std::function<void()>;

    /// Runs at the next pump.
    void Post(Completion completion);
    /// Runs at the first pump at which `seconds` have passed on the queue's clock since now, and no
    /// earlier than the next pump.
    void PostAfter(double seconds, Completion completion);

    /// Advances the queue's clock by `elapsedSeconds`, then runs, in posting order, every completion
    /// that is due and was posted before this pump began. Completions posted while it runs wait for
    /// a later pump. A completion that throws is logged and the others still run.
    void Pump(double elapsedSeconds = 0.0);

    /// Advances the queue's clock without running anything.
    void Advance(double elapsedSeconds);

    /// Seconds on the queue's clock: the sum of the elapsed times of every pump so far.
    double Now() const { return _now; }
    size_t PendingCount() const { return _entries.size(); }

    /// Wraps `completion` so that it does nothing once `owner` is gone: an SDK that is destroyed
    /// with requests in flight is never called back into.
    static Completion Guarded(const std::shared_ptr<void>& owner, Completion completion);

    void OnInput() override;
    void OnEndFrame() override;
    void OnShutdown() override;

private:
    struct Entry {
        uint64_t serial;
        double dueTime;
        Completion completion;
    };

    std::vector<Entry> _entries;
    uint64_t _nextSerial = 0;
    double _now = 0.0;
};

}  // namespace platform
