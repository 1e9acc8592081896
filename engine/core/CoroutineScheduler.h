#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
struct Clock;

/// Runs the routines started on components. Routines resume in the frame's routine pass (or its
/// end-of-frame pass) once their wait is over, in the order they were started.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(const Clock& clock) : _clock(clock) {}
    ~CoroutineScheduler();

    CoroutineHandle Start(Component& owner, Coroutine routine);
    void Stop(CoroutineHandle routine);
    void StopAllOf(const Component& owner);
    /// Resumes routines whose game-time, real-time or next-frame wait is over.
    void RunFramePass();
    void RunEndOfFramePass();
    /// Ends routines whose owner is destroyed, disabled or inactive.
    void DropOrphans();
    int runningCount() const;

private:
    struct Routine {
        uint64_t id = 0;
        Coroutine::Handle handle;
        Ref<Component> owner;
        const Component* ownerIdentity = nullptr;
    };
    bool IsDue(const Coroutine::promise_type& promise, bool endOfFrame) const;
    /// Resumes until the routine waits or finishes; nested routines run in place of their parent.
    void Resume(Routine& routine);
    void ResumeChain(Routine& routine);
    bool IsFinished(const Routine& routine) const;
    void Destroy(Routine& routine);
    void Sweep();

    const Clock& _clock;
    std::vector<Routine> _routines;
    uint64_t _nextId = 1;
    int _passDepth = 0;
    uint64_t _runningId = 0;         // the routine whose body is executing now
    bool _runningStopped = false;    // it asked to be stopped; destroyed once it suspends
};

}  // namespace engine
