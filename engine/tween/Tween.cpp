/*
 * Turns each handle call into an access to a pooled TweenState, looked up afresh by State; a null
 * result makes the call do nothing. Setters write the slot directly, while Play, Restart, Rewind
 * and Kill go through TweenSystem, which keeps the active lists and the free slots.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenValue.h"

namespace engine {
namespace {

void SetFrom(TweenState* state, const Vec4& start) {
    // Once started, the recorded start value stands.
    if (!state || state->recorded) return;
    state->hasFrom = true;
    state->from = start;
}

}  // namespace

// The life token is checked before _system is dereferenced, as a handle may outlive its system.
// Find rejects an old generation and releases a tween whose owner has died, so even a query can
// end a tween.
TweenState* Tween::State() const {
    if (!_system || !_systemLife || !_systemLife->alive) return nullptr;
    return _system->Find(_index, _generation);
}

bool Tween::IsAlive() const { return State() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenState* state = State();
    return state && state->playing;
}

bool Tween::IsComplete() const {
    const TweenState* state = State();
    return state && state->complete;
}

int Tween::CompletedLoops() const {
    const TweenState* state = State();
    if (!state) return 0;
    // The loop index counts from 0 and does not move past the last loop: with 3 loops it is 2 at
    // the end, giving 3.
    return state->complete ? state->loop + 1 : state->loop;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* state = State()) state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* state = State()) {
        state->delay = seconds > 0.0f ? seconds : 0.0f;
        // Before the play begins, the full new delay replaces what was left; after that it applies
        // from the next Restart or Rewind.
        if (!state->begun) state->delayLeft = state->delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenState* state = State()) {
        state->loops = count < 0 ? -1 : count == 0 ? 1 : count;
        state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetKept(bool kept) {
    if (TweenState* state = State()) state->kept = kept;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenState* state = State()) state->snapping = snapping;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenState* state = State()) state->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenState* state = State(); state && !state->recorded) state->relative = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* state = State()) state->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::From(float start) {
    SetFrom(State(), TweenValue<float>::Pack(start));
    return *this;
}

Tween& Tween::From(const Vec2& start) {
    SetFrom(State(), TweenValue<Vec2>::Pack(start));
    return *this;
}

Tween& Tween::From(const Vec3& start) {
    SetFrom(State(), TweenValue<Vec3>::Pack(start));
    return *this;
}

Tween& Tween::From(const Color& start) {
    SetFrom(State(), TweenValue<Color>::Pack(start));
    return *this;
}

void Tween::Play() {
    if (TweenState* state = State()) _system->Play(*state, _index);
}

void Tween::Pause() {
    // The slot stays listed until the system next collects, and a Play before then does not list
    // it twice.
    if (TweenState* state = State()) state->playing = false;
}

void Tween::Restart() {
    if (TweenState* state = State()) _system->Restart(*state, _index);
}

void Tween::Rewind() {
    if (TweenState* state = State()) _system->Rewind(*state);
}

void Tween::Kill() {
    // Release raises the slot's generation, so every copy of this handle goes dead at once.
    if (State()) _system->Release(_index);
}

}  // namespace engine
