#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

Vec4 Round(const Vec4& v) { return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)}; }
Vec3 Round(const Vec3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

bool OwnerGone(const TweenState& state) { return state.hasOwner && !(state.owner && state.owner->alive); }

bool IsLastLoop(const TweenState& state) { return state.loops >= 0 && state.loop + 1 >= state.loops; }

}  // namespace

TweenSystem::TweenSystem(size_t reservedTweens) { Grow(reservedTweens); }

TweenSystem::~TweenSystem() { _life->alive = false; }

// --- Pool ---------------------------------------------------------------------------------------

Tween TweenSystem::Create(TweenKind kind, TweenTarget target, std::function<Vec4()> get,
                          std::function<void(const Vec4&)> set, const Vec4& end, float duration) {
    const uint32_t index = Allocate();
    TweenState& state = *_slots[index];
    state.inUse = true;
    state.kind = kind;
    state.hasOwner = target.owner != nullptr;
    state.owner = std::move(target.owner);
    state.valueKey = target.value;
    state.get = std::move(get);
    state.set = std::move(set);
    state.end = end;
    state.duration = std::max(duration, 0.0f);
    state.ease = kind == TweenKind::Shake ? Ease::Linear : _defaultEase;
    ResetPlayback(state);
    Play(state, index);
    return Tween(this, _life, index, state.generation);
}

uint32_t TweenSystem::Allocate() {
    if (_free.empty()) ReleaseOrphans();
    if (_free.empty()) Grow(std::max<size_t>(_slots.size() / 2, 64));
    const uint32_t index = _free.back();
    _free.pop_back();
    return index;
}

// Every list holds at most one entry per slot, so with capacity for all slots no advance allocates.
void TweenSystem::Grow(size_t extraSlots) {
    const size_t first = _slots.size();
    const size_t total = first + extraSlots;
    _slots.reserve(total);
    for (std::vector<uint32_t>* list : {&_free, &_pendingFree, &_activeValues, &_activeShakes}) list->reserve(total);
    for (size_t i = total; i-- > first;) {
        _slots.push_back(nullptr);
        _free.push_back(static_cast<uint32_t>(i));
    }
    for (size_t i = first; i < total; ++i) _slots[i] = std::make_unique<TweenState>();
}

void TweenSystem::Release(uint32_t index) {
    TweenState& state = *_slots[index];
    if (!state.inUse) return;
    state.inUse = false;
    state.playing = false;
    ++state.generation;
    _pendingFree.push_back(index);
}

// Kept and paused tweens are not advanced, so nothing else notices that their target has died.
void TweenSystem::ReleaseOrphans() {
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i]->inUse && OwnerGone(*_slots[i])) Release(i);
    if (!_advancing) Collect();
}

// Not during an advance: slots released there may still be running their own callback.
void TweenSystem::Collect() {
    auto unlist = [this](std::vector<uint32_t>& list) {
        std::erase_if(list, [this](uint32_t index) {
            TweenState& state = *_slots[index];
            const bool keep = state.inUse && state.playing;
            if (!keep) state.listed = false;
            return !keep;
        });
    };
    unlist(_activeValues);
    unlist(_activeShakes);
    for (uint32_t index : _pendingFree) {
        TweenState& state = *_slots[index];
        const uint32_t generation = state.generation;
        state = TweenState();
        state.generation = generation;
        _free.push_back(index);
    }
    _pendingFree.clear();
}

void TweenSystem::List(uint32_t index) {
    TweenState& state = *_slots[index];
    if (state.listed) return;
    state.listed = true;
    (state.kind == TweenKind::Shake ? _activeShakes : _activeValues).push_back(index);
}

TweenState* TweenSystem::Find(uint32_t index, uint32_t generation) {
    if (index >= _slots.size()) return nullptr;
    TweenState& state = *_slots[index];
    if (!state.inUse || state.generation != generation) return nullptr;
    if (OwnerGone(state)) {
        Release(index);
        return nullptr;
    }
    return &state;
}

size_t TweenSystem::aliveCount() const {
    return std::count_if(_slots.begin(), _slots.end(), [](const auto& s) { return s->inUse && !OwnerGone(*s); });
}

size_t TweenSystem::playingCount() const {
    return std::count_if(_slots.begin(), _slots.end(),
                         [](const auto& s) { return s->inUse && s->playing && !OwnerGone(*s); });
}

// --- Advancing ----------------------------------------------------------------------------------

void TweenSystem::OnAnimate(float deltaTime) {
    Advance(deltaTime, Engine::IsRunning() ? Time::unscaledDeltaTime() : deltaTime);
}

void TweenSystem::Advance(float gameDelta, float unscaledDelta) {
    Collect();
    _advancing = true;
    // Tweens listed from here on (by callbacks) take their first step with no time elapsed.
    const size_t listedBefore[] = {_activeValues.size(), _activeShakes.size()};
    for (int which = 0; which < 2; ++which) {
        std::vector<uint32_t>* list = which == 0 ? &_activeValues : &_activeShakes;
        // Every tween that starts in this advance claims its value before any tween writes.
        for (size_t i = 0; i < listedBefore[which]; ++i) {
            const uint32_t index = (*list)[i];
            Prepare(index, _slots[index]->unscaled ? unscaledDelta : gameDelta);
        }
        // By index: callbacks may list new tweens.
        for (size_t i = 0; i < list->size(); ++i) {
            const uint32_t index = (*list)[i];
            if (i >= listedBefore[which]) Prepare(index, 0.0f);
            Run(index);
        }
    }
    _advancing = false;
    Collect();
}

// Spends the delay, and starts the tween when it is over.
void TweenSystem::Prepare(uint32_t index, float delta) {
    TweenState& state = *_slots[index];
    if (!state.inUse || !state.playing) return;
    if (OwnerGone(state)) {
        Release(index);
        return;
    }
    state.stepDelta = delta;
    if (state.delayLeft > 0.0f) {
        state.delayLeft -= delta;
        if (state.delayLeft > 0.0f) {
            state.stepDelta = 0.0f;
            return;
        }
        state.stepDelta = -state.delayLeft;  // the part of this step beyond the delay
        state.delayLeft = 0.0f;
    }
    if (!state.begun) Begin(state);
}

void TweenSystem::Run(uint32_t index) {
    TweenState& state = *_slots[index];
    if (!state.inUse || !state.playing || state.delayLeft > 0.0f) return;
    if (!state.begun) Begin(state);  // restarted by a callback earlier in this advance
    state.time += state.stepDelta;
    state.stepDelta = 0.0f;
    if (AdvanceLoops(state)) {
        Write(state);
        return;
    }
    Finish(index);
}

void TweenSystem::Begin(TweenState& state) {
    state.begun = true;
    if (!state.recorded) Record(state);
    ClaimValue(state);
}

void TweenSystem::Record(TweenState& state) {
    const Vec4 current = state.get();
    state.start = state.hasFrom ? state.from : current;
    state.target = state.relative ? state.start + state.end : state.end;
    state.recorded = true;
    if (state.kind == TweenKind::Shake) {
        state.origin = Vec3(current);
        state.lastWritten = state.origin;
        BuildSwings(state);
    }
}

// Swing k (0-based) of m points along each axis to ±strength, the sign alternating; randomness
// blends each axis towards a uniform draw; fading scales swing k by 1 − k/m.
void TweenSystem::BuildSwings(TweenState& state) {
    const ShakeSettings& shake = state.shake;
    const int count = std::max(1, static_cast<int>(std::lround(shake.vibrato * state.duration)));
    const float randomness = std::clamp(shake.randomness, 0.0f, 1.0f);
    state.swings.clear();
    for (int k = 0; k < count; ++k) {
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        Vec3 direction(sign);
        if (randomness > 0.0f)
            for (int axis = 0; axis < 3; ++axis)
                direction[axis] = sign * (1.0f - randomness) + randomness * Random::Range(-1.0f, 1.0f);
        const float fade = shake.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count) : 1.0f;
        state.swings.push_back(shake.strength * direction * fade);
    }
}

void TweenSystem::ClaimValue(TweenState& state) {
    if (!state.valueKey) return;
    const std::vector<uint32_t>& list = state.kind == TweenKind::Shake ? _activeShakes : _activeValues;
    for (uint32_t index : list) {
        TweenState& other = *_slots[index];
        if (&other == &state || !other.inUse || !other.playing || !other.begun || other.overridden) continue;
        if (other.valueKey != state.valueKey) continue;
        other.overridden = true;
        if (state.kind == TweenKind::Shake && Vec3(state.get()) == other.lastWritten) {
            state.origin = other.origin;
            state.start = Vec4(other.origin, 0.0f);
        }
    }
    state.overridden = false;
}

// False once the last loop has reached its end.
bool TweenSystem::AdvanceLoops(TweenState& state) {
    while (state.time >= state.duration) {
        if (IsLastLoop(state)) {
            state.time = state.duration;
            return false;
        }
        const float before = state.time;
        state.time -= state.duration;
        ++state.loop;
        if (state.duration <= 0.0f) break;  // an endless zero-length tween loops once per step
        // A time far larger than the duration no longer changes when the duration is subtracted
        // from it: the loops left are counted at once, so that any time step ends here.
        if (state.time == before) return SkipLoops(state);
    }
    return true;
}

bool TweenSystem::SkipLoops(TweenState& state) {
    const double whole = std::floor(double(state.time) / double(state.duration));  // may be infinite
    const double loopsLeft = state.loops < 0 ? HUGE_VAL : double(state.loops) - 1.0 - double(state.loop);
    if (whole > loopsLeft) {
        state.loop = state.loops - 1;
        state.time = state.duration;
        return false;
    }
    state.loop = int(std::min(double(state.loop) + whole, double(std::numeric_limits<int>::max())));
    state.time = std::isfinite(state.time) ? float(std::fmod(double(state.time), double(state.duration))) : 0.0f;
    return true;
}

void TweenSystem::Finish(uint32_t index) {
    TweenState& state = *_slots[index];
    Write(state);
    state.complete = true;
    state.playing = false;
    const uint32_t generation = state.generation;
    // Moved out while it runs: the callback may replace it, or kill the tween and so reset the slot.
    std::function<void()> callback = std::move(state.onComplete);
    if (callback) callback();
    TweenState& after = *_slots[index];
    if (after.generation != generation) return;
    if (!after.onComplete) after.onComplete = std::move(callback);
    if (after.complete && !after.kept) Release(index);
}

// --- Values -------------------------------------------------------------------------------------

void TweenSystem::Write(TweenState& state) {
    if (state.overridden) return;
    if (state.kind == TweenKind::Shake)
        WriteShake(state);
    else
        WriteValue(state);
}

void TweenSystem::WriteValue(TweenState& state) {
    const Vec4 value = ValueAt(state);
    state.set(state.snapping ? Round(value) : value);
}

Vec4 TweenSystem::ValueAt(const TweenState& state) const {
    const float progress = state.duration > 0.0f ? state.time / state.duration : 1.0f;
    const float eased = EaseValue(state.ease, progress);
    const Vec4 change = state.target - state.start;
    if (state.loopType == LoopType::Incremental)
        return state.start + change * (static_cast<float>(state.loop) + eased);
    // Exactly the end value at the end, whatever rounding start + change would bring.
    return eased == 1.0f ? state.target : state.start + change * eased;
}

// Another writer of the value between two steps moves the origin: the shake rides on top of it.
void TweenSystem::WriteShake(TweenState& state) {
    const Vec3 current(state.get());
    if (current != state.lastWritten) state.origin = current;
    Vec3 value = state.origin + ShakeOffsetAt(state);
    if (state.snapping) value = Round(value);
    state.set(Vec4(value, 0.0f));
    state.lastWritten = value;
}

// The path runs origin → swing 0 → … → swing m−1 → origin in m + 1 equal parts of the eased time.
Vec3 TweenSystem::ShakeOffsetAt(const TweenState& state) const {
    const float progress = state.duration > 0.0f ? state.time / state.duration : 1.0f;
    const float eased = EaseValue(state.ease, progress);
    const int parts = static_cast<int>(state.swings.size()) + 1;
    const float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(parts);
    const int part = std::min(static_cast<int>(along), parts - 1);
    const float within = along - static_cast<float>(part);
    auto point = [&](int i) { return i <= 0 || i >= parts ? Vec3(0.0f) : state.swings[i - 1]; };
    if (eased >= 1.0f) return Vec3(0.0f);
    return point(part) + (point(part + 1) - point(part)) * within;
}

void TweenSystem::WriteStart(TweenState& state) {
    if (!state.recorded) return;
    if (state.kind == TweenKind::Shake) {
        state.set(Vec4(state.origin, 0.0f));
        state.lastWritten = state.origin;
        return;
    }
    state.set(state.snapping ? Round(state.start) : state.start);
}

// --- Control ------------------------------------------------------------------------------------

void TweenSystem::ResetPlayback(TweenState& state) {
    state.begun = false;
    state.complete = false;
    state.overridden = false;
    state.delayLeft = state.delay;
    state.stepDelta = 0.0f;
    state.time = 0.0f;
    state.loop = 0;
}

void TweenSystem::Play(TweenState& state, uint32_t index) {
    if (state.complete) return;
    state.playing = true;
    List(index);
}

void TweenSystem::Restart(TweenState& state, uint32_t index) {
    WriteStart(state);
    ResetPlayback(state);
    Play(state, index);
}

void TweenSystem::Rewind(TweenState& state) {
    WriteStart(state);
    ResetPlayback(state);
    state.playing = false;
}

void TweenSystem::ConfigureShake(const Tween& tween, const ShakeSettings& settings) {
    if (TweenState* state = tween.State()) state->shake = settings;
}

}  // namespace engine
