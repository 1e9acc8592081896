#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

class TweenSystem;

/// A handle to one tween of a TweenSystem; cheap to copy. An empty or dead handle ignores every
/// call and reports not alive, so a holder never needs to check before calling.
///
/// The setters configure a tween right after it is made (before the system next advances it); the
/// start value is recorded when the tween first starts, that is when its first delay is over.
class Tween {
public:
    Tween() = default;

    /// The tween exists: not killed, not finished unless kept, its target not destroyed.
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    /// Alive and advancing (in its delay or running).
    bool IsPlaying() const;
    /// Alive and at its end (only a kept tween stays alive there).
    bool IsComplete() const;
    /// Loops finished so far in the current play.
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    /// Seconds to wait before each play, including after Restart.
    Tween& SetDelay(float seconds);
    /// `count` plays in all (-1: for ever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Survives its completion, so that it can be restarted and rewound.
    Tween& SetKept(bool kept = true);
    /// Writes values rounded to whole numbers.
    Tween& SetSnapping(bool snapping = true);
    /// Advances by unscaled time, so it also runs at time scale 0.
    Tween& SetUnscaled(bool unscaled = true);
    /// The end value is an offset from the recorded start value.
    Tween& SetRelative(bool relative = true);
    /// Runs once each time the last loop ends (not on Kill, not when the target dies).
    Tween& OnComplete(std::function<void()> callback);
    /// The value jumps to `start` when the tween starts and animates from there.
    Tween& From(float start);
    Tween& From(const Vec2& start);
    Tween& From(const Vec3& start);
    Tween& From(const Color& start);

    /// Continues a paused tween from where it stands; no effect on a complete one.
    void Play();
    /// Stops advancing where it stands, until Play or Restart.
    void Pause();
    /// The value returns to the recorded start value (if the tween has ever started), then the tween
    /// waits its delay again and plays from the beginning, loops counted afresh.
    void Restart();
    /// The value returns to the recorded start value (if the tween has ever started) and the tween
    /// stops at its beginning, paused; Restart or Play plays it again.
    void Rewind();
    /// Stops where it stands and ends the tween; no completion callback.
    void Kill();

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::shared_ptr<const LifeToken> systemLife, uint32_t index, uint32_t generation)
        : _system(system), _systemLife(std::move(systemLife)), _index(index), _generation(generation) {}
    TweenState* State() const;

    TweenSystem* _system = nullptr;
    std::shared_ptr<const LifeToken> _systemLife;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
