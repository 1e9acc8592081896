#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenValue.h"

namespace engine {

/// What a tween animates: the object whose destruction ends it, and the identity of the value for
/// overriding. A null owner lives as long as the tween; a null value never overrides or is overridden.
/// Name the stored field as the value (the whole colour also for an alpha tween), so that every tween
/// of one stored value overrides the others.
struct TweenTarget {
    std::shared_ptr<const LifeToken> owner;
    const void* value = nullptr;

    static TweenTarget Of(const Object& owner, const void* value) { return {owner.Life(), value}; }
};

/// Runs every tween, once per frame in the engine's animate step, on game time (unscaled tweens on
/// unscaled time). Tweens live in a pool reserved up front; advancing allocates nothing.
///
/// Order within one advance: value tweens in the order they were listed, then shakes, so that a
/// shake rides on whatever the value tweens wrote. Within each, first every tween whose delay ends
/// starts (records its start value, claims its value), then every tween writes. A tween made during an advance (in a completion
/// callback) takes its first step in the same advance, with no time elapsed.
///
/// Override: when a value tween starts (its delay over), every running value tween of the same value
/// is overridden: it stops writing until restarted, but its clock runs on and its completion
/// callback still comes. A new shake of a value overrides a running shake of it the same way and
/// takes over its origin, so the value still comes back to where it was before both.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(size_t reservedTweens = 256);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// A tween of a value from its current value (or From) to `end` over `duration` seconds, with the
    /// default ease, built playing. `get` returns the value, `set` writes it.
    template <Tweenable T, class Getter, class Setter>
    Tween To(TweenTarget target, Getter get, Setter set, const T& end, float duration) {
        return Create(TweenKind::Value, std::move(target),
                      [get = std::move(get)]() { return TweenValue<T>::Pack(get()); },
                      [set = std::move(set)](const Vec4& v) { set(TweenValue<T>::Unpack(v)); },
                      TweenValue<T>::Pack(end), duration);
    }

    /// A shake of a 3D value about its origin (its value when the shake starts) for `duration`
    /// seconds, linear ease; the value is back at its origin when the shake ends. A shake adds its
    /// offset to whatever else writes the value meanwhile.
    template <class Getter, class Setter>
    Tween Shake(TweenTarget target, Getter get, Setter set, float duration, const ShakeSettings& settings) {
        Tween tween = Create(TweenKind::Shake, std::move(target),
                             [get = std::move(get)]() { return TweenValue<Vec3>::Pack(get()); },
                             [set = std::move(set)](const Vec4& v) { set(TweenValue<Vec3>::Unpack(v)); },
                             Vec4(0.0f), duration);
        ConfigureShake(tween, settings);
        return tween;
    }

    /// The ease of tweens made from now on, unless they set their own. OutQuad at first.
    Ease defaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    /// Advances every playing tween: game-time tweens by `gameDelta`, unscaled ones by `unscaledDelta`.
    void Advance(float gameDelta, float unscaledDelta);
    /// The engine's animate step: game time from the frame, unscaled time from the running engine.
    void OnAnimate(float deltaTime) override;

    /// Tweens alive (playing, paused or kept).
    size_t aliveCount() const;
    size_t playingCount() const;

private:
    friend class Tween;

    Tween Create(TweenKind kind, TweenTarget target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                 const Vec4& end, float duration);
    void ConfigureShake(const Tween& tween, const ShakeSettings& settings);
    TweenState* Find(uint32_t index, uint32_t generation);
    uint32_t Allocate();
    void Grow(size_t extraSlots);
    void Release(uint32_t index);
    void Collect();
    void ReleaseOrphans();
    void List(uint32_t index);

    void Prepare(uint32_t index, float delta);
    void Run(uint32_t index);
    void Begin(TweenState& state);
    void Record(TweenState& state);
    void BuildSwings(TweenState& state);
    void ClaimValue(TweenState& state);
    bool AdvanceLoops(TweenState& state);
    /// AdvanceLoops for a time step the duration no longer changes: counts the loops at once.
    bool SkipLoops(TweenState& state);
    void Finish(uint32_t index);
    void Write(TweenState& state);
    void WriteValue(TweenState& state);
    void WriteShake(TweenState& state);
    Vec4 ValueAt(const TweenState& state) const;
    Vec3 ShakeOffsetAt(const TweenState& state) const;
    void WriteStart(TweenState& state);

    void Play(TweenState& state, uint32_t index);
    void Restart(TweenState& state, uint32_t index);
    void Rewind(TweenState& state);
    void ResetPlayback(TweenState& state);

    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
    std::vector<std::unique_ptr<TweenState>> _slots;  // stable addresses across callbacks
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pendingFree;  // reusable once no active list names them
    std::vector<uint32_t> _activeValues;
    std::vector<uint32_t> _activeShakes;
    Ease _defaultEase = Ease::OutQuad;
    bool _advancing = false;
};

}  // namespace engine
