/*
 * Runs coroutines against the frame's clock. Each co_await records in the promise what the routine
 * waits for and, for clock and frame waits, the first frame it may go on in; the frame pass and
 * the end-of-frame pass then resume the routines that are due, at the innermost nested one. The
 * scheduler owns the coroutine frames it is handed. An entry with a null handle is dead, and is
 * erased only outside the passes, since they walk the list by index.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

bool g_inEndOfFramePass = false;

const Clock& RunningClock() { return Engine::Get().clock(); }

}  // namespace

// Every wait ends no earlier than the next frame's pass, as a frame's routines run once per frame.
coro::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds wait) {
    waitKind = WaitKind::GameTime;
    wakeTime = RunningClock().time + wait.seconds;
    // A wait of 0 seconds made in frame 10 has its time reached at once, but is held back until
    // frame 11.
    wakeFrame = RunningClock().frameCount + 1;
    return {};
}

coro::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    waitKind = WaitKind::RealTime;
    wakeTime = RunningClock().realTime + wait.seconds;
    wakeFrame = RunningClock().frameCount + 1;
    return {};
}

coro::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    waitKind = WaitKind::NextFrame;
    wakeFrame = RunningClock().frameCount + 1;
    return {};
}

coro::suspend_always Coroutine::promise_type::await_transform(EndOfFrame) {
    waitKind = WaitKind::EndOfFrame;
    // A wait made during frame 10's update ends in that frame's end-of-frame pass; one made inside
    // that pass gets frame 11.
    wakeFrame = RunningClock().frameCount + (g_inEndOfFramePass ? 1 : 0);
    return {};
}

Coroutine::promise_type::NestedAwaiter Coroutine::promise_type::await_transform(Coroutine&& nested) {
    // Takes the frame out of `nested`, whose destructor would otherwise destroy it while this
    // routine still waits for it.
    Handle child = nested.Release();
    // An empty coroutine counts as finished, so the parent goes on without suspending.
    if (!child) return {true};
    child.promise().parent = Handle::from_promise(*this);
    child.resume();
    if (child.done()) {
        // The error lives in the child's promise, so it is copied out before the frame goes.
        // Rethrown here, it surfaces at the parent's co_await.
        std::exception_ptr childError = child.promise().error;
        child.destroy();
        if (childError) std::rethrow_exception(childError);
        return {true};
    }
    waitKind = WaitKind::Routine;
    waitingOn = child;
    return {false};
}

CoroutineScheduler::~CoroutineScheduler() {
    for (Routine& routine : _routines) Destroy(routine);
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine routine) {
    Routine started;
    started.id = _nextId++;
    started.handle = routine.Release();
    started.owner = MakeRef(&owner);
    started.ownerIdentity = &owner;
    if (!started.handle) return {};
    // Stored before the first run, so that a routine stopped during that run has an entry for
    // Resume to clear.
    _routines.push_back(started);
    // Runs the body up to its first wait now; the vector may grow meanwhile, so resume a copy.
    Routine running = started;
    Resume(running);
    // Looked up by id, as the body may have started or stopped other routines and so moved the
    // entries.
    auto it = std::find_if(_routines.begin(), _routines.end(), [&](const Routine& r) { return r.id == started.id; });
    if (it != _routines.end()) {
        it->handle = running.handle;
        if (IsFinished(*it)) {
            Destroy(*it);
            if (_passDepth == 0) Sweep();
        }
    }
    // A routine that ended in its first run still returns its id; stopping it later has no effect.
    return {started.id};
}

void CoroutineScheduler::Stop(CoroutineHandle routine) {
    for (Routine& r : _routines)
        if (r.id == routine.id) Destroy(r);
    if (_passDepth == 0) Sweep();
}

void CoroutineScheduler::StopAllOf(const Component& owner) {
    for (Routine& r : _routines)
        if (r.ownerIdentity == &owner) Destroy(r);
    if (_passDepth == 0) Sweep();
}

int CoroutineScheduler::runningCount() const {
    // Dead entries stay in the list until a sweep, so only those with a handle count.
    return static_cast<int>(std::count_if(_routines.begin(), _routines.end(), [](const Routine& r) { return r.handle; }));
}

bool CoroutineScheduler::IsDue(const Coroutine::promise_type& promise, bool endOfFrame) const {
    // Checked before the kind of wait. A 0.5 s wait made at time 2.0 in frame 100 wakes at 2.5:
    // with frames 0.2 s apart it resumes in frame 103, at 2.6.
    if (_clock.frameCount < promise.wakeFrame) return false;
    switch (promise.waitKind) {
        case WaitKind::GameTime: return !endOfFrame && _clock.time >= promise.wakeTime;
        case WaitKind::RealTime: return !endOfFrame && _clock.realTime >= promise.wakeTime;
        case WaitKind::NextFrame: return !endOfFrame;
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::None: return !endOfFrame;
        case WaitKind::Routine: return false;
    }
    return false;
}

void CoroutineScheduler::Resume(Routine& routine) {
    // A routine may start another from its body, so calls to Resume nest: the outer routine's id
    // and stop flag are put back afterwards.
    const uint64_t outerId = _runningId;
    const bool outerStopped = _runningStopped;
    _runningId = routine.id;
    _runningStopped = false;
    try {
        ResumeChain(routine);
    } catch (...) {
        _runningId = outerId;
        _runningStopped = outerStopped;
        throw;
    }
    const bool stopped = _runningStopped;
    // Restored before the Destroy below, which would otherwise take the routine for running and
    // only set the flag again.
    _runningId = outerId;
    _runningStopped = outerStopped;
    if (stopped) {
        for (Routine& r : _routines)
            if (r.id == routine.id) {
                r.handle = routine.handle;
                Destroy(r);
            }
        routine.handle = {};
    }
}

void CoroutineScheduler::ResumeChain(Routine& routine) {
    // The innermost nested routine is the one that runs; a finished one hands control back.
    Coroutine::Handle innermost = routine.handle;
    while (innermost.promise().waitKind == WaitKind::Routine && innermost.promise().waitingOn)
        innermost = innermost.promise().waitingOn;
    // Cleared first, so that a wait kind found after the resume belongs to a wait the body has
    // just made.
    innermost.promise().waitKind = WaitKind::None;
    innermost.resume();
    // Control climbs as far as it can in one call: if A waits for B and B for C, the end of C
    // resumes B at once, and A too if B then finishes.
    while (innermost.done()) {
        std::exception_ptr error = innermost.promise().error;
        Coroutine::Handle parent = innermost.promise().parent;
        if (!parent) {
            if (error) {
                routine.owner.Reset();
                std::rethrow_exception(error);
            }
            // A finished outermost routine keeps its frame; the caller sees it as done and
            // destroys it.
            return;
        }
        innermost.destroy();
        parent.promise().waitingOn = {};
        parent.promise().waitKind = WaitKind::None;
        if (error) std::rethrow_exception(error);
        innermost = parent;
        innermost.resume();
    }
}

bool CoroutineScheduler::IsFinished(const Routine& routine) const { return !routine.handle || routine.handle.done(); }

void CoroutineScheduler::Destroy(Routine& routine) {
    if (!routine.handle) return;
    // A routine that stops itself is only flagged. Its body runs on to its next wait or its end,
    // and then Resume destroys it.
    if (routine.id == _runningId) {
        // A frame cannot be destroyed while its body runs.
        _runningStopped = true;
        return;
    }
    Coroutine::Handle at = routine.handle;
    // Cleared before any frame is destroyed, so another Destroy of this entry returns at once.
    routine.handle = {};
    // Destroy the nested chain innermost first.
    std::vector<Coroutine::Handle> chain;
    // The links live in the promises, so the whole chain is collected before the first frame goes.
    // Destroying a parent would not free its child, which it holds by a plain handle.
    for (; at; at = at.promise().waitKind == WaitKind::Routine ? at.promise().waitingOn : Coroutine::Handle{})
        chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

void CoroutineScheduler::Sweep() {
    std::erase_if(_routines, [](const Routine& r) { return !r.handle; });
}

static bool OwnerCanRun(const Ref<Component>& owner) {
    const Component* component = owner.Get();
    // The component's own enabled flag is not asked: a disabled component's routines go on while
    // its object is active.
    return component && component->gameObject() && component->gameObject()->activeInHierarchy();
}

void CoroutineScheduler::RunFramePass() {
    ++_passDepth;
    // Routines started during the pass are added past this count. They have already run to their
    // first wait, so they are left for a later pass.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_routines[i].handle) continue;
        if (!OwnerCanRun(_routines[i].owner)) {
            Destroy(_routines[i]);
            continue;
        }
        Coroutine::Handle innermost = _routines[i].handle;
        while (innermost.promise().waitKind == WaitKind::Routine && innermost.promise().waitingOn)
            innermost = innermost.promise().waitingOn;
        if (!IsDue(innermost.promise(), false)) continue;
        // Resumes a copy, because a routine started by the body can make the vector reallocate.
        // The entry is then read again by its index, which holds as nothing is swept during a
        // pass.
        Routine running = _routines[i];
        Resume(running);
        if (_routines[i].handle && IsFinished(_routines[i])) Destroy(_routines[i]);
    }
    --_passDepth;
    if (_passDepth == 0) Sweep();
}

void CoroutineScheduler::RunEndOfFramePass() {
    g_inEndOfFramePass = true;
    ++_passDepth;
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        // Unlike the frame pass, this one skips a routine whose owner cannot run and leaves its
        // entry in place.
        if (!_routines[i].handle || !OwnerCanRun(_routines[i].owner)) continue;
        Coroutine::Handle innermost = _routines[i].handle;
        while (innermost.promise().waitKind == WaitKind::Routine && innermost.promise().waitingOn)
            innermost = innermost.promise().waitingOn;
        if (!IsDue(innermost.promise(), true)) continue;
        Routine running = _routines[i];
        Resume(running);
        if (_routines[i].handle && IsFinished(_routines[i])) Destroy(_routines[i]);
    }
    --_passDepth;
    g_inEndOfFramePass = false;
    if (_passDepth == 0) Sweep();
}

void CoroutineScheduler::DropOrphans() {
    for (Routine& r : _routines)
        if (r.handle && !OwnerCanRun(r.owner)) Destroy(r);
    // Within a pass the entries are only emptied; the outermost pass sweeps them when it ends.
    if (_passDepth == 0) Sweep();
}

}  // namespace engine
