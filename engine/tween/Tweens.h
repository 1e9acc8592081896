#pragma once
// The tween library.
//
// A tween animates a value from a start to an end over a duration, with an ease, after an optional
// delay, with loops and a completion callback. Tweens run on game time (they stand still at time
// scale 0 unless made unscaled), advance in the engine's animate step (after routines, before
// LateUpdate), and end when their target object is destroyed.
//
//   Tweens::System()                      the running engine's TweenSystem (added on first use)
//   Tweens::To(target, get, set, end, s)  any float, Vec2, Vec3, Vec4 or Color value; `target` is
//                                         TweenTarget::Of(ownerObject, &theValue)
//   Tweens::MoveTo / LocalMoveTo          position / local position of a Transform
//   Tweens::ScaleTo                       local scale (a float scales all three axes)
//   Tweens::RotateTo / LocalRotateTo      Euler angles in degrees, the full way, not the shortest
//   Tweens::RotateBy                      by Euler degrees from where it stands (360 about z = one turn)
//   Tweens::ShakePosition                 swings the local position about its origin and returns
//
// Every call returns a Tween handle, built playing, with the default ease (TweenSystem::
// SetDefaultEase; OutQuad unless the game sets another). Configure it at once, chained:
//
//   Tween t = Tweens::ScaleTo(panel, 1.0f, 0.7f).SetEase(Ease::OutBack).SetDelay(0.3f).SetKept();
//   t.OnComplete([this] { ShowStars(); });
//
//   SetEase, SetDelay(seconds), SetLoops(count or -1, LoopType::Restart | Incremental),
//   SetKept (survives completion), SetSnapping (whole numbers), SetUnscaled, SetRelative (end is an
//   offset from the start), OnComplete(callback; once per completed play), From(start) (the value
//   jumps to `start` when the tween starts).
//
//   Play     continue from where it was paused
//   Pause    stand still where it is
//   Restart  value back to the start value recorded when the tween first started, wait the delay
//            again, play from the beginning (how a popup replays its built-once animations)
//   Rewind   value back to that recorded start, stop at the beginning (paused)
//   Kill     stop where it is, for good; no callback
//   IsAlive, IsPlaying, IsComplete, CompletedLoops
//
// A tween that is not kept ends when it completes; a kept one stays until killed or until its target
// is destroyed (kill a kept tween you drop). To build one paused, call Pause() right after making it.
//
// Override: when a tween of a value starts (its delay over), a running tween of the same value (the
// same TweenTarget::value) stops writing it; its clock and completion callback go on, and a Restart
// gives it the value back. A shake overrides only a shake, and rides on top of other writers.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenValue.h"

namespace engine {

/// Tweens on the running engine's TweenSystem, and the shortcuts for a Transform.
class Tweens {
public:
    static TweenSystem& System();

    template <Tweenable T, class Getter, class Setter>
    static Tween To(TweenTarget target, Getter get, Setter set, const T& end, float duration) {
        return System().To<T>(std::move(target), std::move(get), std::move(set), end, duration);
    }

    /// World position.
    static Tween MoveTo(Transform& transform, const Vec3& end, float duration);
    static Tween LocalMoveTo(Transform& transform, const Vec3& end, float duration);
    static Tween ScaleTo(Transform& transform, const Vec3& end, float duration);
    static Tween ScaleTo(Transform& transform, float end, float duration);
    /// World rotation, from its Euler angles (each in [0, 360)) to `endDegrees` component by component.
    static Tween RotateTo(Transform& transform, const Vec3& endDegrees, float duration);
    static Tween LocalRotateTo(Transform& transform, const Vec3& endDegrees, float duration);
    /// World rotation turned by `degrees` from where it stands when the tween starts.
    static Tween RotateBy(Transform& transform, const Vec3& degrees, float duration);
    /// Swings the local position (the position of a root object) with `strength` per axis,
    /// `vibrato` swings per second, `randomness` 0 to 1; back at the origin when it ends.
    static Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, float vibrato = 10.0f,
                               float randomness = 0.0f, bool snapping = false, bool fadeOut = true);
};

}  // namespace engine
